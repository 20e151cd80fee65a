#pragma once
// A thread of its own that runs the jobs given to it one after another, in
// the order given: work that would hold up the window's thread (a flush to the
// disk, the start of a sound cue) goes here, and a press's read-out does not
// wait behind it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lapwatch {

class WorkQueue {
public:
    WorkQueue();
    // What is queued is done before the thread ends.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // Returns at once.
    void Post(std::function<void()> job);
    // Returns once every job given is done.
    void WaitUntilIdle();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_working = false;
    bool m_ending = false;
    std::thread m_thread;  // last: it starts once the rest is there
};

}  // namespace lapwatch
