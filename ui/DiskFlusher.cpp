/*
 * Passes flushes to the writer's thread and keeps the names of those that fail there until
 * TakeFailures collects them.
 */
#include "ui/DiskFlusher.h"

#include <io.h>

#include <utility>

namespace lapwatch {

bool DiskFlusher::Queue(std::FILE* file, const std::string& name) {
    // Still owned by the file, so not closed here; bytes left in stdio's own buffer are not
    // flushed.
    const HANDLE own = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    HANDLE duplicate = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &duplicate, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return FlushFileBuffers(own) != FALSE;
    m_writer.Post([this, duplicate, name] {
        const bool flushed = FlushFileBuffers(duplicate) != FALSE;
        CloseHandle(duplicate);
        if (flushed) return;
        // Locked only after the flush, so TakeFailures does not wait on the disk.
        const std::lock_guard<std::mutex> lock(m_failuresMutex);
        m_failures.push_back(name);
    });
    return true;
}

std::vector<std::string> DiskFlusher::TakeFailures() {
    const std::lock_guard<std::mutex> lock(m_failuresMutex);
    return std::exchange(m_failures, {});
}

}  // namespace lapwatch
