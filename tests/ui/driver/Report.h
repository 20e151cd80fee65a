#pragma once
// Prints one line per check and the closing "N passed, N failed" line.

#include <string>

namespace uitest {

class Report {
public:
    // Names the part of the run that the following checks belong to.
    void setContext(const std::wstring& context) { context_ = context; }

    // Returns ok, so that a caller can skip checks that depend on this one.
    bool check(bool ok, const std::wstring& what, const std::wstring& detail = L"");
    bool expectEqual(const std::wstring& what, const std::wstring& expected,
                     const std::wstring& actual);
    bool expectMatch(const std::wstring& what, const wchar_t* pattern, const std::wstring& actual);

    // Byte for byte, for Windows-1252 texts such as the lines of the log file.
    bool expectEqualCp1252(const std::wstring& what, const std::string& expected,
                           const std::string& actual);

    void note(const std::wstring& message);
    void printSummary() const;
    int failed() const { return failed_; }

private:
    bool record(bool ok, const std::wstring& what, const std::string& detailOnFailure);
    void print(const char* status, const std::wstring& what, const std::string& detail);

    std::wstring context_;
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace uitest
