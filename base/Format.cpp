/*
 * Builds texts in two ways: Format takes a printf format and grows to whatever length is needed,
 * while TickText appends pieces to its own fixed array. TimeText uses the second and copies the
 * result into a string; SignedHundredthsText uses the first.
 */
#include "base/Format.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

namespace lapwatch {

const char kRunningText[] = "l\xE4uft...";

// Formats into a stack buffer first: the tick builds several texts every 10 ms.
std::string Format(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    va_list retry;
    // The first vsnprintf uses up args, so the second pass needs a copy taken before it.
    va_copy(retry, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string text;
    // The length excludes the terminator, so 127 characters fit and 128 take the second pass; a
    // negative length leaves the text empty.
    if (length >= 0 && static_cast<size_t>(length) < sizeof buffer) {
        text.assign(buffer, length);
    } else if (length > 0) {
        text.resize(length);
        std::vsnprintf(&text[0], text.size() + 1, format, retry);
    }
    va_end(retry);
    return text;
}

TickText& TickText::operator<<(Pad number) {
    const bool negative = number.value < 0;
    // Negating as unsigned keeps the lowest long well defined.
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(number.value)
                                       : static_cast<unsigned long>(number.value);
    int digits = 1;
    for (unsigned long rest = magnitude / 10; rest != 0; rest /= 10) ++digits;
    // The sign counts towards the width: value -5 with width 3 gives "-05".
    const int zeros = std::max(0, number.width - digits - (negative ? 1 : 0));
    char* out = Reserve(static_cast<size_t>((negative ? 1 : 0) + zeros + digits));
    if (!out) return *this;
    if (negative) *out++ = '-';
    for (int i = 0; i < zeros; ++i) *out++ = '0';
    // Fills the digits from the last to the first.
    for (char* digit = out + digits; digit != out; magnitude /= 10) *--digit = static_cast<char>('0' + magnitude % 10);
    return *this;
}

std::string QuotedList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
    return list;
}

std::string TimeText(int minutes, int seconds, int hundredths) {
    return std::string((TickText() << Pad{minutes, 2} << ":" << Pad{seconds, 2} << "." << Pad{hundredths, 2}).View());
}

std::string SignedHundredthsText(int slowerBy) {
    const char sign = slowerBy > 0 ? '+' : slowerBy < 0 ? '-' : '=';
    // The sign is printed separately because -30 / 100 is 0 and would lose it.
    const long absolute = std::labs(slowerBy);
    return Format("%c%ld.%02ld", sign, absolute / 100, absolute % 100);
}

}  // namespace lapwatch
