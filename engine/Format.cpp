/*
 * Turns values into display text, by a printf-style path that makes a second pass for long results
 * and by a hand-written digit path for the padded numbers that TimeText joins.
 */
#include "engine/Format.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>

namespace lapwatch {

const char kRunningText[] = "l\xE4uft...";

// Formats into a stack buffer first: the tick builds several texts every 10 ms.
std::string Format(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    va_list retry;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(retry, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string text;
    if (length >= 0 && static_cast<size_t>(length) < sizeof buffer) {
        text.assign(buffer, length);
    } else if (length > 0) {
        // The length leaves out the terminator, so a text of 128 characters already comes here.
        text.resize(length);
        std::vsnprintf(&text[0], text.size() + 1, format, retry);
    }
    va_end(retry);
    return text;
}

// As "%0<width>ld" prints it, without the formatter's cost.
std::string Padded(long value, int width) {
    char digits[24];
    int count = 0;
    // Negated as unsigned, since the most negative long has no positive counterpart.
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    if (value < 0) text.push_back('-');
    // The sign counts towards the width: -5 at width 3 gets one zero, "-05". A longer number is
    // not cut.
    text.append(static_cast<size_t>(std::max(0, width - count - (value < 0 ? 1 : 0))), '0');
    while (count > 0) text.push_back(digits[--count]);
    return text;
}

std::string TimeText(int minutes, int seconds, int hundredths) {
    return Padded(minutes, 2) + ":" + Padded(seconds, 2) + "." + Padded(hundredths, 2);
}

}  // namespace lapwatch
