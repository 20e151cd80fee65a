#pragma once
// While it lives, https addresses, .html or .txt files that a program opens through
// the shell go to lapwatch-launch-recorder.exe (built beside the driver), which
// writes each to a file instead of showing it: the launches can be counted and
// read. Wine's shell looks the program up under HKEY_CLASSES_ROOT\https\shell\open\command
// of the prefix, and for a file under the class that its extension names; the
// values there before are put back at the end.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace lapwatch::uitest {

class BrowserStandIn {
public:
    enum class Opens { HttpsAddresses, HtmlFiles, TextFiles };
    // No browser: the program registered is not there, or it fails at once.
    // Staying: it records and then stays open for a few seconds, well past
    // the time in which a program's failing counts as not showing the file.
    enum class Program { Recorder, Missing, Failing, Staying };
    explicit BrowserStandIn(const std::wstring& recordFile, Opens opens = Opens::HttpsAddresses,
                            Program program = Program::Recorder);
    ~BrowserStandIn();
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    bool Installed() const { return m_installed; }
    // Every address opened so far, in the order they were written.
    std::vector<std::wstring> Launches() const;
    // Waits until no launched stand-in is still writing; true when none is.
    bool WaitUntilAllWritten() const;

private:
    // A registry value of HKEY_LOCAL_MACHINE, set while the stand-in lives.
    struct Setting {
        std::wstring key;
        std::optional<std::wstring> previous;
    };
    bool Set(const std::wstring& key, const std::wstring& value);

    std::wstring m_recordFile;
    std::vector<Setting> m_settings;
    bool m_installed = false;
};

}  // namespace lapwatch::uitest
