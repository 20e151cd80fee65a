/*
 * Turns the outcome of each check into a printed line and a count. The public checks work out a
 * verdict and a detail in UTF-8 and pass both to Record, which counts, prints and hands the
 * verdict back to the caller.
 */
#include "Report.h"

#include <cstdio>

#include "Text.h"

namespace lapwatch::uitest {

namespace {

// Control characters, such as a stray line end, are shown as escapes.
std::string Quoted(const std::string& utf8) {
    std::string result = "\"";
    for (const char c : utf8) {
        if (c == '\r') {
            result += "\\r";
        } else if (c == '\n') {
            // Without the cast, the bytes of an umlaut would be negative where char is signed, and
            // would be escaped as control characters.
            result += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
            result += escape;
        } else {
            result += c;
        }
    }
    return result + "\"";
}

}  // namespace

bool Report::Check(bool ok, const std::wstring& what, const std::wstring& detail) {
    return Record(ok, what, ToUtf8(detail));
}

bool Report::ExpectEqual(const std::wstring& what, const std::wstring& expected,
                         const std::wstring& actual) {
    return Record(expected == actual, what,
                  "expected " + Quoted(ToUtf8(expected)) + ", got " + Quoted(ToUtf8(actual)));
}

bool Report::ExpectEqualCp1252(const std::wstring& what, const std::string& expected,
                               const std::string& actual) {
    // The raw bytes are compared; the conversion serves the printed detail alone.
    return Record(
        expected == actual, what,
        "expected " + Quoted(Cp1252ToUtf8(expected)) + ", got " + Quoted(Cp1252ToUtf8(actual)));
}

bool Report::ExpectMatch(const std::wstring& what, const wchar_t* pattern,
                         const std::wstring& actual) {
    // The whole text has to fit the pattern, not just a part of it.
    return Record(Matches(actual, pattern), what,
                  "expected the shape " + ToUtf8(pattern) + ", got " + Quoted(ToUtf8(actual)));
}

void Report::PrintSummary() const {
    std::printf("%d passed, %d failed\n", m_passed, m_failed);
    std::fflush(stdout);
}

bool Report::Record(bool ok, const std::wstring& what, const std::string& detailOnFailure) {
    // The conditional yields the counter itself, not a copy, so the increment reaches the member.
    ++(ok ? m_passed : m_failed);
    // The detail is built for passed checks too, and dropped here.
    Print(ok ? "ok  " : "FAIL", what, ok ? "" : detailOnFailure);
    return ok;
}

void Report::Print(const char* status, const std::wstring& what, const std::string& detail) {
    std::string line = std::string(status) + " " + ToUtf8(m_context) + ": " + ToUtf8(what);
    if (!detail.empty()) line += ": " + detail;
    std::printf("%s\n", line.c_str());
    // Flushed line by line, so that the results so far are not lost in a buffer if the driver ends
    // abruptly.
    std::fflush(stdout);
}

}  // namespace lapwatch::uitest
