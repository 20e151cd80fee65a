#pragma once
// printf-style formatting into strings; all texts of the stopwatch are built so.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// A number as "%0<width>ld" prints it, for TickText.
struct Pad {
    long value;
    int width;
};

// The texts that every tick builds are put together on the stack from these,
// since a formatter, or a string per field, costs more than the rest of the
// tick. A piece that would not fit is left off; the tick's texts are far shorter.
class TickText {
public:
    template <size_t N>
    TickText& operator<<(const char (&literal)[N]) {
        if (char* out = Reserve(N - 1)) std::copy_n(literal, N - 1, out);
        return *this;
    }
    TickText& operator<<(Pad number);
    std::string_view View() const { return {m_text, m_length}; }

private:
    // Where a piece of that length goes, or nullptr when it does not fit.
    char* Reserve(size_t length) {
        if (length > sizeof m_text - m_length) return nullptr;
        m_length += length;
        return m_text + m_length - length;
    }

    char m_text[64];
    size_t m_length = 0;
};

// "%02d:%02d.%02d", the text of a closed segment's time.
std::string TimeText(int minutes, int seconds, int hundredths);

// Names for a message, each in straight double quotes: "\"a\", \"b\"".
std::string QuotedList(const std::vector<std::string>& names);

// A time against its target in hundredths, as the deviation read-outs show
// it: "+0.85" for 85 hundredths slower, "-0.30" faster, "=0.00" on it.
std::string SignedHundredthsText(int slowerBy);

// The running segment's field.
extern const char kRunningText[];

}  // namespace lapwatch
