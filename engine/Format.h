#pragma once
// printf-style formatting into strings; all texts of the stopwatch are built so.

#include <string>

namespace lapwatch {

std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

// The texts that every tick builds are put together from these, since a
// formatter costs more than the rest of the tick.
// As "%0<width>ld" prints the value.
std::string Padded(long value, int width);

// "%02d:%02d.%02d", the text of a closed segment's time.
std::string TimeText(int minutes, int seconds, int hundredths);

// The running segment's field.
extern const char kRunningText[];

}  // namespace lapwatch
