/*
 * Reads a whole file through the platform in chunks, up to a size limit.
 */
#include "base/Platform.h"

namespace lapwatch {

std::optional<std::string> ReadFileUpTo(Platform& platform, const char* name, std::size_t maxBytes) {
    std::string text;
    std::FILE* file = platform.OpenFile(name, "rb");
    if (!file) return text;
    char chunk[1 << 16];
    // The text may pass maxBytes by up to one chunk, which tells a longer file from one exactly at
    // the limit.
    for (size_t got; text.size() <= maxBytes && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, got);
    platform.CloseFile(file);
    if (text.size() > maxBytes) return std::nullopt;
    return text;
}

}  // namespace lapwatch
