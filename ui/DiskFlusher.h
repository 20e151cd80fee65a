#pragma once
// Writes through to the disk on a thread of its own. A flush waits on the
// disk for tens of milliseconds, and on the window's thread a press's read-out
// would wait behind the journal's flush. The bytes are the system's before
// their flush is queued, so a killed program loses nothing; only a power cut
// in the moment between could.

#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "ui/WorkQueue.h"

namespace lapwatch {

class DiskFlusher {
public:
    // Flushed in the order queued, on a handle of its own, so the file may be
    // closed at once. False when that handle cannot be had and the flush
    // here failed.
    bool Queue(std::FILE* file, const std::string& name);
    // The names of the files whose flush failed since the last call.
    std::vector<std::string> TakeFailures();
    // Returns once every queued flush is done and its handle closed: a file
    // with a handle open is neither removed nor renamed by the system.
    void WaitUntilIdle() { m_writer.WaitUntilIdle(); }

private:
    std::mutex m_failuresMutex;
    std::vector<std::string> m_failures;
    WorkQueue m_writer;  // last: what it has queued is flushed before the rest goes
};

}  // namespace lapwatch
