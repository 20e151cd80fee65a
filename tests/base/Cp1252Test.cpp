/*
 * Checks the conversions between Windows-1252 bytes, wide text and UTF-8 against a table of equal
 * texts, and the question mark that stands in for what Windows-1252 lacks.
 */
#include "base/Cp1252.h"

#include <gtest/gtest.h>

namespace lapwatch {
namespace {

struct Conversion {
    const char* cp1252;
    const wchar_t* wide;
    const char* utf8;
};

// Where a c follows a hex escape the literal is split, or the c would count as one more hex digit.
const Conversion kConversions[] = {
    {"l\xE4uft...", L"l\u00E4uft...", "l\xC3\xA4uft..."},
    {"Best\xE4tigungsrunde", L"Best\u00E4tigungsrunde", "Best\xC3\xA4tigungsrunde"},
    {"zur\xFC" "ck \xDF\xD6", L"zur\u00FCck \u00DF\u00D6", "zur\xC3\xBC" "ck \xC3\x9F\xC3\x96"},
    {"\x80 \x84 \x9F", L"\u20AC \u201E \u0178", "\xE2\x82\xAC \xE2\x80\x9E \xC5\xB8"},
    {"\x81", L"\u0081", "\xC2\x81"},  // undefined in Windows-1252: kept as its C1 code point
};

TEST(Cp1252, ConvertsBothWaysAndToUtf8) {
    for (const Conversion& c : kConversions) {
        EXPECT_EQ(Cp1252ToWide(c.cp1252), c.wide) << c.cp1252;
        EXPECT_EQ(WideToCp1252(c.wide), c.cp1252) << c.cp1252;
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
    }
}

TEST(Cp1252, UnrepresentableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(WideToCp1252(L"a\u0394b\u4E2D"), "a?b?");
}

}  // namespace
}  // namespace lapwatch
