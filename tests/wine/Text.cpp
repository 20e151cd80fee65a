/*
 * Converts texts between UTF-16, UTF-8 and Windows-1252, and reads or builds the number texts that
 * the tests compare with the window and the log. Times and deviations are whole hundredths of a
 * second, so these comparisons need no rounding.
 */
#include "Text.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace lapwatch::uitest {

namespace {

std::string Narrow(const std::wstring& text, UINT codePage) {
    // The conversion call reports an error for a length of 0, so empty text is answered here.
    // Otherwise the first call measures and the second fills the buffer.
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size, nullptr, nullptr);
    return result;
}

std::wstring Wide(const std::string& bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int size =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring result(size, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), result.data(),
                        size);
    return result;
}

std::wstring Printed(const char* format, long a, long b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return Widen(buffer);
}

}  // namespace

std::string ToUtf8(const std::wstring& text) { return Narrow(text, CP_UTF8); }
std::wstring FromUtf8(const std::string& bytes) { return Wide(bytes, CP_UTF8); }
std::string Cp1252ToUtf8(const std::string& bytes) { return ToUtf8(Wide(bytes, 1252)); }
std::string ToCp1252(const std::wstring& text) { return Narrow(text, 1252); }
// Each byte becomes one character unchanged, which is right for ASCII only.
std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

bool Matches(const std::wstring& text, const wchar_t* pattern) {
    return std::regex_match(text, std::wregex(pattern));
}

std::optional<int> HundredthsOfTimeText(const std::wstring& text) {
    if (!Matches(text, pattern::kTimeText)) return std::nullopt;
    const int minutes = std::stoi(text.substr(0, 2));
    const int seconds = std::stoi(text.substr(3, 2));
    const int hundredths = std::stoi(text.substr(6, 2));
    // "01:02.34" gives 6000 + 200 + 34 = 6234.
    return minutes * 6000 + seconds * 100 + hundredths;
}

std::wstring DeviationText(int deviation) {
    const long a = std::labs(deviation);
    // The sign shown is the reverse of the number's: 123 gives "-1.23", -5 gives "+0.05".
    if (deviation > 0) return Printed("-%ld.%02ld", a / 100, a % 100);
    if (deviation < 0) return Printed("+%ld.%02ld", a / 100, a % 100);
    return L"=0.00";
}

std::wstring PenaltyText(int absoluteDeviation) {
    // 123 gives "12.3". The argument must not be negative, or the remainder would bring a minus
    // sign of its own after the point.
    return Printed("%ld.%ld", absoluteDeviation / 10, absoluteDeviation % 10);
}

std::wstring DeviationTotalText(int total) {
    return Printed("%ld.%02ld", total / 100, total % 100);
}

double AverageKmh(double km, double seconds) { return km / seconds * 60 * 60; }

bool AverageAgrees(const std::wstring& shown, double kmh) {
    // Written as a negation so that infinity and NaN, which AverageKmh gives for a time of 0, take
    // this branch too.
    if (!(kmh < 500000)) return shown == L">500000";
    if (!Matches(shown, L"\\d+\\.\\d")) return false;
    // One decimal is shown, so a cut-off or a rounded value both pass: 123.46 agrees with "123.4"
    // and "123.5". The tiny addition absorbs floating-point error at the limit.
    return std::fabs(std::stod(shown) - kmh) <= 0.1 + 1e-9;
}

}  // namespace lapwatch::uitest
