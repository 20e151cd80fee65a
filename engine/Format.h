#pragma once
// printf-style formatting into strings; all texts of the stopwatch are built so.

#include <string>

// gcc checks the formats against the C99 printf that the builds use (on
// Windows too, through the MinGW printf); clang knows that printf as "printf".
#if defined(__clang__)
#define LAPWATCH_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define LAPWATCH_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(gnu_printf, formatIndex, firstArgument)))
#endif

namespace lapwatch {

std::string Format(const char* format, ...) LAPWATCH_PRINTF_FORMAT(1, 2);

// The texts that every tick builds are put together from these, since a
// formatter costs more than the rest of the tick.
// As "%0<width>ld" prints the value.
std::string Padded(long value, int width);

// "%02d:%02d.%02d", the text of a closed segment's time.
std::string TimeText(int minutes, int seconds, int hundredths);

// The running segment's field.
extern const char kRunningText[];

}  // namespace lapwatch
