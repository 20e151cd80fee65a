/*
 * Runs posted jobs on one thread; a single mutex guards the list and both flags that Post, Run,
 * WaitUntilIdle and the destructor share.
 */
#include "ui/WorkQueue.h"

#include <utility>

namespace lapwatch {

WorkQueue::WorkQueue() : m_thread([this] { Run(); }) {}

WorkQueue::~WorkQueue() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_queued.notify_one();
    m_thread.join();
}

void WorkQueue::Post(std::function<void()> job) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_queued.notify_one();
}

void WorkQueue::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_working; });
}

void WorkQueue::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_ending || !m_jobs.empty(); });
        // With no jobs left, only m_ending can have ended the wait; until then an ending queue
        // keeps running them.
        if (m_jobs.empty()) return;
        const std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set before unlocking, so WaitUntilIdle does not take the emptied list for finished work
        // while the job still runs.
        m_working = true;
        lock.unlock();
        job();
        lock.lock();
        m_working = false;
        if (m_jobs.empty()) m_idle.notify_all();
    }
}

}  // namespace lapwatch
