#pragma once
// While it lives, https addresses that a program opens through the shell go to
// lapwatch-launch-recorder.exe (built beside the driver), which writes each to
// a file instead of showing it: the launches of a link can be counted and read.
// Wine's shell looks the program up under HKEY_CLASSES_ROOT\https\shell\open\command
// of the prefix; the value there before is put back at the end.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace lapwatch::uitest {

class BrowserStandIn {
public:
    explicit BrowserStandIn(const std::wstring& recordFile);
    ~BrowserStandIn();
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    bool Installed() const { return m_installed; }
    // Every address opened so far, in the order they were written.
    std::vector<std::wstring> Launches() const;
    // Waits until no launched stand-in is still writing; true when none is.
    bool WaitUntilAllWritten() const;

private:
    std::wstring m_recordFile;
    std::optional<std::wstring> m_previousCommand;
    bool m_installed = false;
};

}  // namespace lapwatch::uitest
