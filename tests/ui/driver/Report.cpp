/*
 * Turns each comparison into a pass flag and a UTF-8 detail, which record() counts and print()
 * writes to stdout under the current context. Notes go straight to print() and leave the counts
 * alone.
 */
#include "Report.h"

#include <cstdio>

#include "Text.h"

namespace uitest {

namespace {

std::string quoted(const std::string& utf8) { return "\"" + utf8 + "\""; }

}  // namespace

bool Report::check(bool ok, const std::wstring& what, const std::wstring& detail) {
    return record(ok, what, toUtf8(detail));
}

bool Report::expectEqual(const std::wstring& what, const std::wstring& expected,
                         const std::wstring& actual) {
    return record(expected == actual, what,
                  "expected " + quoted(toUtf8(expected)) + ", got " + quoted(toUtf8(actual)));
}

// The comparison uses the raw bytes; the conversion to UTF-8 is only for the printed detail.
bool Report::expectEqualCp1252(const std::wstring& what, const std::string& expected,
                               const std::string& actual) {
    return record(expected == actual, what,
                  "expected " + quoted(cp1252ToUtf8(expected)) + ", got " + quoted(cp1252ToUtf8(actual)));
}

bool Report::expectMatch(const std::wstring& what, const wchar_t* pattern,
                         const std::wstring& actual) {
    return record(matches(actual, pattern), what,
                  "expected the shape " + toUtf8(pattern) + ", got " + quoted(toUtf8(actual)));
}

// Four spaces match the width of "ok  " and "FAIL", so the contexts line up.
void Report::note(const std::wstring& message) { print("    ", message, ""); }

void Report::printSummary() const {
    std::printf("%d passed, %d failed\n", passed_, failed_);
    std::fflush(stdout);
}

bool Report::record(bool ok, const std::wstring& what, const std::string& detailOnFailure) {
    // The conditional yields the counter itself, not a copy, so the increment reaches the member.
    ++(ok ? passed_ : failed_);
    print(ok ? "ok  " : "FAIL", what, ok ? "" : detailOnFailure);
    return ok;
}

void Report::print(const char* status, const std::wstring& what, const std::string& detail) {
    std::string line = std::string(status) + " " + toUtf8(context_) + ": " + toUtf8(what);
    // A failure reads "FAIL context: what: detail"; with an empty detail the last colon goes too.
    if (!detail.empty()) line += ": " + detail;
    std::printf("%s\n", line.c_str());
    // Flushed line by line, so the results so far are out even if the run ends abruptly.
    std::fflush(stdout);
}

}  // namespace uitest
