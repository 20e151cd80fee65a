#pragma once
// The program under test, started in a working folder of its own.

#include <windows.h>

#include <string>

namespace uitest {

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // A program still running at the end of the test is ended.
    ~Program();

    // Empty on success, else the reason.
    std::wstring start(const std::wstring& exe, const std::wstring& workFolder);
    bool waitForExit(DWORD timeoutMs) const;
    bool running() const;
    DWORD processId() const { return info_.dwProcessId; }

private:
    PROCESS_INFORMATION info_{};
};

}  // namespace uitest
