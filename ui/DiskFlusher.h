#pragma once
// Writes through to the disk on a thread of its own. A flush waits on the
// disk for tens of milliseconds, and on the window's thread a press's read-out
// would wait behind the journal's flush. The bytes are the system's before
// their flush is queued, so a killed program loses nothing; only a power cut
// in the moment between could.

#include <windows.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lapwatch {

class DiskFlusher {
public:
    DiskFlusher();
    // What is queued reaches the disk before the thread ends.
    ~DiskFlusher();
    DiskFlusher(const DiskFlusher&) = delete;
    DiskFlusher& operator=(const DiskFlusher&) = delete;

    // Flushed in the order queued, on a handle of its own, so the file may be
    // closed at once. False when that handle cannot be had and the flush
    // here failed.
    bool Queue(std::FILE* file, const std::string& name);
    // The names of the files whose flush failed since the last call.
    std::vector<std::string> TakeFailures();
    // Returns once every queued flush is done and its handle closed: a file
    // with a handle open is neither removed nor renamed by the system.
    void WaitUntilIdle();

private:
    struct Flush {
        HANDLE handle;
        std::string name;
    };

    void Run();

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_idle;
    std::deque<Flush> m_queue;
    std::vector<std::string> m_failures;
    bool m_flushing = false;
    bool m_ending = false;
    std::thread m_thread;  // last: it starts once the rest is there
};

}  // namespace lapwatch
