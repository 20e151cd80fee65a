#include "ui/DiskFlusher.h"

#include <io.h>

#include <utility>

namespace lapwatch {

DiskFlusher::DiskFlusher() : m_thread([this] { Run(); }) {}

DiskFlusher::~DiskFlusher() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_queued.notify_one();
    m_thread.join();
}

bool DiskFlusher::Queue(std::FILE* file, const std::string& name) {
    const HANDLE own = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    HANDLE duplicate = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &duplicate, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return FlushFileBuffers(own) != FALSE;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({duplicate, name});
    }
    m_queued.notify_one();
    return true;
}

std::vector<std::string> DiskFlusher::TakeFailures() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_failures, {});
}

void DiskFlusher::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_flushing; });
}

void DiskFlusher::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_ending || !m_queue.empty(); });
        if (m_queue.empty()) return;
        const Flush flush = std::move(m_queue.front());
        m_queue.pop_front();
        m_flushing = true;
        lock.unlock();
        const bool flushed = FlushFileBuffers(flush.handle) != FALSE;
        CloseHandle(flush.handle);
        lock.lock();
        m_flushing = false;
        if (!flushed) m_failures.push_back(flush.name);
        if (m_queue.empty()) m_idle.notify_all();
    }
}

}  // namespace lapwatch
