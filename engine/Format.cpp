#include "engine/Format.h"

#include <cstdarg>
#include <cstdio>

namespace lapwatch {

const char kRunningText[] = "l\xE4uft...";

// Formats into a stack buffer first: the tick builds several texts every 10 ms.
std::string Format(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    va_list retry;
    va_copy(retry, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string text;
    if (length >= 0 && static_cast<size_t>(length) < sizeof buffer) {
        text.assign(buffer, length);
    } else if (length > 0) {
        text.resize(length);
        std::vsnprintf(&text[0], text.size() + 1, format, retry);
    }
    va_end(retry);
    return text;
}

std::string TimeText(int minutes, int seconds, int hundredths) {
    return Format("%02d:%02d.%02d", minutes, seconds, hundredths);
}

}  // namespace lapwatch
