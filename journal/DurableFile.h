#pragma once
// Writing that survives a crash or a power cut: fflush only hands the bytes to
// the system, which may hold them in its cache for seconds.

#include <cstdio>

namespace lapwatch {

// Flushes the file's buffer and makes the system write it through to the disk.
bool FlushToDisk(std::FILE* file);

}  // namespace lapwatch
