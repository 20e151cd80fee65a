#include "journal/DurableFile.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lapwatch {

bool FlushToDisk(std::FILE* file) {
    // The C buffer goes first, as the sync below reaches only bytes the system already has; either
    // failing gives false.
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

}  // namespace lapwatch
