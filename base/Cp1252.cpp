/*
 * Converts text character by character between Windows-1252, wide characters and UTF-8, with one
 * table for the bytes whose meaning differs from their value. Reading indexes that table by byte,
 * while writing searches it for the code point, so both directions agree.
 */
#include "base/Cp1252.h"

#include <cstdint>
#include <iterator>

namespace lapwatch {
namespace {

// 0x80 to 0x9F are the only bytes that differ from Latin-1; 0 marks the five
// that Windows-1252 leaves undefined (they map to the same C1 code point).
constexpr char16_t kHighControls[] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
static_assert(std::size(kHighControls) == 0x9F - 0x80 + 1);

char32_t CodePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0)
        return kHighControls[byte - 0x80];
    return byte;
}

char ByteOf(char32_t codePoint) {
    // Mapping the byte back rejects code points whose byte means something else: U+0080 fails,
    // since byte 0x80 is U+20AC, but U+0081 passes.
    if (codePoint < 0x100 && CodePointOf(static_cast<unsigned char>(codePoint)) == codePoint)
        return static_cast<char>(codePoint);
    // The zero entries cannot match here, because code point 0 has already returned above.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == codePoint) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::wstring Cp1252ToWide(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (unsigned char byte : text) wide.push_back(static_cast<wchar_t>(CodePointOf(byte)));
    return wide;
}

std::string WideToCp1252(const std::wstring& text) {
    std::string narrow;
    narrow.reserve(text.size());
    // Where wchar_t has 16 bits, a surrogate pair becomes two question marks.
    for (wchar_t c : text) narrow.push_back(ByteOf(static_cast<char32_t>(c)));
    return narrow;
}

std::string Cp1252ToUtf8(const std::string& text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (unsigned char byte : text) {
        const char32_t cp = CodePointOf(byte);
        if (cp < 0x80) {
            utf8.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // Three bytes are enough, as the table's largest value is 0x2122; 0x20AC becomes E2 82
            // AC.
            utf8.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return utf8;
}

}  // namespace lapwatch
