#include <gtest/gtest.h>

#include <climits>

#include "base/Format.h"

namespace lapwatch::test {
namespace {

// The time text's quick path and the formatter agree, inside the two-digit
// range and past it (an hour-long lap, a wrapped clock).
TEST(FormatTest, TimeTextReadsAsTheFormatSays) {
    const struct {
        int minutes, seconds, hundredths;
        const char* text;
    } cases[] = {
        {0, 0, 0, "00:00.00"},   {12, 48, 20, "12:48.20"},     {9, 9, 9, "09:09.09"},
        {99, 59, 99, "99:59.99"}, {100, 0, 5, "100:00.05"},     {60, 0, 0, "60:00.00"},
        {-1, 5, 0, "-1:05.00"},   {0, -3, 100, "00:-3.100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimeText(c.minutes, c.seconds, c.hundredths), c.text);
        EXPECT_EQ(TimeText(c.minutes, c.seconds, c.hundredths),
                  Format("%02d:%02d.%02d", c.minutes, c.seconds, c.hundredths));
    }
}

TEST(FormatTest, PaddedNumbersReadAsTheFormatSays) {
    const long values[] = {0, 7, -7, 42, -42, 100, 123456789, -2147483648L, 2147483647L, LONG_MIN, LONG_MAX};
    for (long value : values) {
        for (int width : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(value) + " width " + std::to_string(width));
            EXPECT_EQ((TickText() << Pad{value, width}).View(), Format("%0*ld", width, value));
            EXPECT_EQ((TickText() << "(" << Pad{value, width} << ")").View(), Format("(%0*ld)", width, value));
        }
    }
}

// A text longer than the builder holds is cut, never written past its end.
TEST(FormatTest, TickTextCutsWhatDoesNotFit) {
    TickText text;
    for (int i = 0; i < 20; ++i) text << "abcd" << Pad{-123, 6};
    ASSERT_EQ(text.View().size(), 64u);
    EXPECT_EQ(text.View().substr(0, 20), "abcd-00123abcd-00123");
    EXPECT_EQ(text.View().substr(60), "abcd");
}

}  // namespace
}  // namespace lapwatch::test
