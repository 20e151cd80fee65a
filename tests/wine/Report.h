#pragma once
// Prints one line per check and the closing "N passed, N failed" line.

#include <string>

namespace lapwatch::uitest {

class Report {
public:
    // Names the part of the run that the following checks belong to.
    void SetContext(const std::wstring& context) { m_context = context; }

    // Returns ok, so that a caller can skip checks that depend on this one.
    bool Check(bool ok, const std::wstring& what, const std::wstring& detail = L"");
    bool ExpectEqual(const std::wstring& what, const std::wstring& expected,
                     const std::wstring& actual);
    bool ExpectMatch(const std::wstring& what, const wchar_t* pattern, const std::wstring& actual);

    // Byte for byte, for Windows-1252 texts such as the lines of the log file.
    bool ExpectEqualCp1252(const std::wstring& what, const std::string& expected,
                           const std::string& actual);

    void PrintSummary() const;
    int Failed() const { return m_failed; }

private:
    bool Record(bool ok, const std::wstring& what, const std::string& detailOnFailure);
    void Print(const char* status, const std::wstring& what, const std::string& detail);

    std::wstring m_context;
    int m_passed = 0;
    int m_failed = 0;
};

}  // namespace lapwatch::uitest
