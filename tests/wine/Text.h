#pragma once
// Conversions between the window's UTF-16 texts, the log's Windows-1252 bytes
// and the report's UTF-8, and the shapes of the texts the stopwatch shows.

#include <optional>
#include <string>

namespace lapwatch::uitest {

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& bytes);
std::string Cp1252ToUtf8(const std::string& bytes);
std::string ToCp1252(const std::wstring& text);
std::wstring Widen(const std::string& ascii);

// True when the whole text matches the regular expression.
bool Matches(const std::wstring& text, const wchar_t* pattern);

namespace pattern {
constexpr wchar_t kTimeText[] = L"\\d{2}:\\d{2}\\.\\d{2}";               // 12:48.20
constexpr wchar_t kClockTenths[] = L"\\d{2}:\\d{2}\\.\\d0";              // running clock, tenths
constexpr wchar_t kTotalTime[] = L"\\d{2}h:\\d{2}m:\\d{2}s \\(\\d+\\)";  // 00h:00m:01s (0)
constexpr wchar_t kAverage[] = L"\\d+\\.\\d|>500000";                    // 97.0
constexpr wchar_t kSecondsToTarget[] = L"-\\d+|0";                       // -26
constexpr wchar_t kCountdown[] = L"\\d{2}:\\d{2}";                       // 12:59
}  // namespace pattern

// Hundredths of a time text "MM:SS.HH"; nothing when the text has another shape.
std::optional<int> HundredthsOfTimeText(const std::wstring& text);

// The read-outs of a confirmation lap whose deviation (set time minus lap time)
// is the given number of hundredths, and of the totals of absolute deviations.
std::wstring DeviationText(int deviation);
std::wstring PenaltyText(int absoluteDeviation);
std::wstring DeviationTotalText(int total);

// km/h over the given distance and time, computed as the stopwatch does.
double AverageKmh(double km, double seconds);

// True when an average read-out shows this speed: one digit after the point
// (the last digit may differ by one), or ">500000" for 500000 km/h and more.
bool AverageAgrees(const std::wstring& shown, double kmh);

}  // namespace lapwatch::uitest
