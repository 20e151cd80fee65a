/*
 * Starts one process and keeps its handles in info_; a null hProcess means nothing was started,
 * which the destructor and running() test first.
 */
#include "Program.h"

namespace uitest {

Program::~Program() {
    if (!info_.hProcess) return;
    if (running()) {
        // TerminateProcess returns before the process is gone, so the wait gives it up to five
        // seconds to end.
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

std::wstring Program::start(const std::wstring& exe, const std::wstring& workFolder) {
    // CreateProcessW may write to this buffer, so it must be mutable; the quotes keep a path with
    // spaces in one piece.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       workFolder.c_str(), &startup, &info_)) {
        return L"";
    }
    return L"CreateProcessW failed with error " + std::to_wstring(GetLastError());
}

bool Program::waitForExit(DWORD timeoutMs) const {
    return WaitForSingleObject(info_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

bool Program::running() const { return info_.hProcess && !waitForExit(0); }

}  // namespace uitest
