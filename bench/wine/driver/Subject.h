#pragma once
// A program under measurement: the stopwatch (in one of its settings) or the
// reference program, started in a working folder of its own and operated
// through its main window from outside with the Wine toolkit, as the window
// tests do.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "Program.h"

namespace lapwatch::bench {

enum class Kind { Stopwatch, Reference };

struct SubjectSpec {
    const wchar_t* label;  // names the subject in the results and its working folder
    Kind kind;
    std::string settings;  // stopwatch.ini written before the start; empty for none
};

class Subject {
public:
    Subject(const SubjectSpec& spec, std::wstring exe, std::wstring folder, std::wstring soundsFolder);
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    // A program still running is closed, or ended if it does not close.
    ~Subject();

    const SubjectSpec& Spec() const { return m_spec; }
    HWND Window() const { return m_window; }

    // Starts the program; returns the instant just before the process was
    // created. The first start empties the working folder and writes its
    // files; a start after a close keeps what the program wrote there.
    std::optional<double> Start();
    // Polls until the main window is visible; returns that instant.
    std::optional<double> WaitForMainWindow();
    bool Close();

    // The clock read-out as the window system keeps it; the program sees nothing.
    std::wstring ClockText() const;
    // Posts Space to the focused control; returns the instant of posting.
    double PressSpace() const;
    // Answers the message box with that caption once it shows; false if none came.
    bool AnswerMessageBox(const wchar_t* caption, int answer) const;

private:
    SubjectSpec m_spec;
    std::wstring m_exe;
    std::wstring m_folder;
    std::wstring m_soundsFolder;
    bool m_folderReady = false;
    std::unique_ptr<uitest::Program> m_program;
    HWND m_window = nullptr;
};

}  // namespace lapwatch::bench
