#include "engine/Format.h"

#include <cstdarg>
#include <cstdio>

namespace lapwatch {

const char kRunningText[] = "l\xE4uft...";

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list probe;
    va_copy(probe, args);
    const int length = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, args);
    va_end(args);
    return text;
}

std::string TimeText(int minutes, int seconds, int hundredths) {
    return Format("%02d:%02d.%02d", minutes, seconds, hundredths);
}

}  // namespace lapwatch
