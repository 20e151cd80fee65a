#pragma once
// A program under measurement: the stopwatch (in one of its settings) or the
// reference program, started in a working folder of its own and operated
// through its main window from outside, as the window tests do.

#include <windows.h>

#include <optional>
#include <string>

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

    // Empties the working folder, writes its files and starts the program;
    // returns the instant just before the process was created.
    std::optional<double> Start();
    // Polls until the main window is visible; returns that instant.
    std::optional<double> WaitForMainWindow();
    bool Close();

    // The clock read-out, read from the window system without disturbing the program.
    std::wstring ClockText() const;
    // Posts Space to the focused control; returns the instant of posting.
    double PressSpace() const;
    void ClickButton(int id) const;
    // The static's text as the window system holds it; no message reaches the program.
    std::wstring StaticText(int id) const;
    // An edit control's text, asked from the program with WM_GETTEXT.
    std::wstring EditText(int id) const;
    // Answers the message box with that caption once it shows; false if none came.
    bool AnswerMessageBox(const wchar_t* caption, int answer) const;

private:
    HWND FindOwnDialog(bool mainWindow) const;
    bool PrepareFolder() const;

    SubjectSpec m_spec;
    std::wstring m_exe;
    std::wstring m_folder;
    std::wstring m_soundsFolder;
    PROCESS_INFORMATION m_process{};
    HWND m_window = nullptr;
};

}  // namespace lapwatch::bench
