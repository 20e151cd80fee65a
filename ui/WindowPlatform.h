#pragma once
// The stopwatch's seam implemented with the main dialog's real controls and
// the system's clock, timer, sound, profile and shell calls. Texts are
// converted between Windows-1252 and UTF-16 here and nowhere else.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "ui/Dialog.h"
#include "ui/DiskFlusher.h"
#include "ui/WorkQueue.h"
#include "ui/ViewBindings.h"

namespace lapwatch {

// Posted to the main window when a program that the shell started for a file
// ended with a failure soon after, so it did not show the file; lParam is the
// file's name, a std::string allocated with new that the window takes over.
constexpr UINT kShellProgramFailedMessage = WM_APP + 2;

// The main dialog's controls: each call is one window call on a kept handle,
// and the mirror in front passes on only what changes.
class WindowControls final : public Controls {
public:
    explicit WindowControls(const Dialog& dialog) : m_dialog(dialog) {}

    void SetItemText(int id, const std::string& text) override;
    void SetCheck(int id, int state) override;
    void EnableItem(int id, bool enable) override;
    void ShowItem(int id, bool show) override;
    void FocusItem(int id) override;
    void SetSpinPos(int id, int pos) override;
    void SetProgressPos(int id, int pos) override;

    int CheckState(int id) const;
    // As the up-down control answers a position query: the position in the low
    // word, a non-zero high word when the partner field holds no valid number.
    int32_t SpinReading(int id) const;

private:
    const Dialog& m_dialog;
};

class WindowPlatform final : public Platform {
public:
    WindowPlatform(const Dialog& dialog, const ControlLayout& layout)
        : m_dialog(dialog), m_controls(dialog), m_view(m_controls, layout), m_layout(layout) {}

    void ShowView(const StopwatchView& view) override { m_view.Show(view); }
    // The operator clicked the option's check box: its new state, which it shows already.
    int TakeOptionClick(Option option);
    int32_t SpinReading(WaitingField field) const { return m_controls.SpinReading(SpinOf(field)); }
    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override;
    void ShowWindowWarning(const std::string& text) override;

    uint32_t ReadClock() override;
    void StartTimer() override;
    void StopTimer() override;
    bool LocalNow(LocalDateTime& now) override;
    int64_t ReadUtcMs() override;

    void PlaySoundAsync(const char* fileName) override;

    bool WriteProfile(const char* section, const char* key, const std::string& value) override;

    bool FileExists(const char* name) override;
    bool ShellOpen(const char* name) override;
    std::string FullPath(const char* name) override;
    bool RemoveFile(const char* name) override;
    bool RenameFile(const char* from, const char* to) override;
    std::FILE* OpenFile(const char* name, const char* mode) override;
    bool WriteFile(std::FILE* file, const std::string& bytes, bool throughToDisk) override;
    bool CloseFile(std::FILE* file) override;
    std::vector<std::string> TakeLateWriteFailures() override { return m_diskFlusher.TakeFailures(); }

private:
    const Dialog& m_dialog;
    WindowControls m_controls;
    ViewOnControls m_view;
    ControlLayout m_layout;
    std::map<std::FILE*, std::string> m_fileNames;  // of the files open, for a flush that fails later
    DiskFlusher m_diskFlusher;
    WorkQueue m_soundCues;
    std::wstring m_caption;  // the window's own caption, before any warning
};

}  // namespace lapwatch
