/*
 * Starts the program under test and owns its process and main thread handles until the destructor
 * closes them.
 */
#include "Program.h"

namespace lapwatch::uitest {

Program::~Program() {
    // No handle means that no start succeeded, so there is nothing to end or close.
    if (!m_info.hProcess) return;
    if (Running()) {
        TerminateProcess(m_info.hProcess, 1);
        WaitForSingleObject(m_info.hProcess, 5000);
    }
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

std::wstring Program::Start(const std::wstring& exe, const std::wstring& workFolder) {
    // Quoted, so that a path with blanks stays one argument.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       workFolder.c_str(), &startup, &m_info)) {
        return L"";
    }
    return L"CreateProcessW failed with error " + std::to_wstring(GetLastError());
}

bool Program::WaitForExit(DWORD timeoutMs) const {
    return WaitForSingleObject(m_info.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

bool Program::Kill(DWORD timeoutMs) const {
    // TerminateProcess only begins the ending; the wait confirms it.
    return TerminateProcess(m_info.hProcess, 1) && WaitForExit(timeoutMs);
}

bool Program::Running() const { return m_info.hProcess && !WaitForExit(0); }

// Suspensions are counted: each Hold needs a Release of its own.
bool Program::Hold() const { return SuspendThread(m_info.hThread) != static_cast<DWORD>(-1); }

bool Program::Release() const { return ResumeThread(m_info.hThread) != static_cast<DWORD>(-1); }

}  // namespace lapwatch::uitest
