/*
 * Converts strings between wide text, UTF-8 and code page 1252, and relates numbers to their
 * displayed text. The encoding functions share two helpers that call the Windows conversion API;
 * the formatters build ASCII and widen it. Nothing keeps state between calls.
 */
#include "Text.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace uitest {

namespace {

std::string narrow(const std::wstring& text, UINT codePage) {
    // The API fails on a length of 0, so empty text returns early. The first call below only
    // measures, and the explicit length keeps a terminator out of the result.
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::wstring wide(const std::string& bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int size =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring result(size, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), result.data(),
                        size);
    return result;
}

std::wstring printed(const char* format, long a, long b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return widen(buffer);
}

}  // namespace

std::string toUtf8(const std::wstring& text) { return narrow(text, CP_UTF8); }
std::string cp1252ToUtf8(const std::string& bytes) { return toUtf8(wide(bytes, 1252)); }
std::string toCp1252(const std::wstring& text) { return narrow(text, 1252); }
// Copies char by char without decoding, so it is right only for ASCII.
std::wstring widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

bool matches(const std::wstring& text, const wchar_t* pattern) {
    return std::regex_match(text, std::wregex(pattern));
}

std::optional<int> hundredthsOfTimeText(const std::wstring& text) {
    // The fixed offsets below rely on this match; std::stoi throws where it finds no digits.
    // "01:02.34" gives 6000 + 200 + 34 = 6234.
    if (!matches(text, pattern::kTimeText)) return std::nullopt;
    const int minutes = std::stoi(text.substr(0, 2));
    const int seconds = std::stoi(text.substr(3, 2));
    const int hundredths = std::stoi(text.substr(6, 2));
    return minutes * 6000 + seconds * 100 + hundredths;
}

std::wstring deviationText(int deviation) {
    const long a = std::labs(deviation);
    // The sign is inverted: 125 gives "-1.25", -5 gives "+0.05".
    if (deviation > 0) return printed("-%ld.%02ld", a / 100, a % 100);
    if (deviation < 0) return printed("+%ld.%02ld", a / 100, a % 100);
    return L"=0.00";
}

std::wstring penaltyText(int absoluteDeviation) {
    // Needs a non-negative value, since % keeps the sign: 37 gives "3.7", -37 would give "-3.-7".
    return printed("%ld.%ld", absoluteDeviation / 10, absoluteDeviation % 10);
}

std::wstring deviationTotalText(int total) { return printed("%ld.%02ld", total / 100, total % 100); }

double averageKmh(double km, double seconds) { return km / seconds * 60 * 60; }

bool averageAgrees(const std::wstring& shown, double kmh) {
    // Negated so that NaN, from 0 km in 0 seconds, also lands here with infinity.
    if (!(kmh < 500000)) return shown == L">500000";
    if (!matches(shown, L"\\d+\\.\\d")) return false;
    // Allows one step of the last digit; 1e-9 absorbs binary rounding, as in 50.1 - 50.0.
    return std::fabs(std::stod(shown) - kmh) <= 0.1 + 1e-9;
}

}  // namespace uitest
