#pragma once
// The program under test, started in a working folder of its own.

#include <windows.h>

#include <string>

namespace lapwatch::uitest {

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // A program still running at the end of the test is ended.
    ~Program();

    // Empty on success, else the reason.
    std::wstring Start(const std::wstring& exe, const std::wstring& workFolder);
    bool WaitForExit(DWORD timeoutMs) const;
    // Ends the program as a crash does: no question, no clean-up of its own.
    bool Kill(DWORD timeoutMs) const;
    bool Running() const;
    DWORD ProcessId() const { return m_info.dwProcessId; }
    // Holds the program's main thread still, as a machine too busy to run it
    // does, and lets it go on; what is posted meanwhile waits in its queue.
    bool Hold() const;
    bool Release() const;

private:
    PROCESS_INFORMATION m_info{};
};

}  // namespace lapwatch::uitest
