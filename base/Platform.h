#pragma once
// The one seam between the stopwatch and the window system. The Windows side
// implements it with real controls and platform calls; the tests and the replay
// tool implement it with a simulated clock and a simulated window.
// Texts crossing the seam are Windows-1252.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/Durations.h"

namespace lapwatch {

struct StopwatchView;

// A settings value is read as the profile functions read it into a buffer of
// 500 characters: at most this many; a longer value comes back cut to this length.
constexpr std::size_t kProfileValueMaxChars = 499;

// Message-box styles and answers; the values are the platform's own, so the
// Windows side passes them through unchanged.
enum MessageBoxStyle : unsigned {
    kMbOk = 0x00,
    kMbYesNo = 0x04,
    kMbIconError = 0x10,
    kMbIconQuestion = 0x20,
    kMbIconWarning = 0x30,
    kMbIconInformation = 0x40,
    kMbDefaultButton2 = 0x100,
};
enum MessageBoxAnswer : int { kIdOk = 1, kIdYes = 6, kIdNo = 7 };

struct LocalDateTime {
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = -1;
    int minute = -1;
};

class Platform {
public:
    virtual ~Platform() = default;

    // What the main window shows (engine/StopwatchView.h): the window copies
    // it to its controls. The stopwatch never reads a control back: what the
    // operator switches or types comes to it as an event.
    virtual void ShowView(const StopwatchView& view) = 0;
    // Modal, owned by the main window; returns one of MessageBoxAnswer.
    virtual int ShowMessage(const std::string& text, const std::string& caption, unsigned style) = 0;
    // What the window shows without taking the focus, after its caption: the
    // GPS receiver's state and the warnings for what goes wrong while a
    // session runs, composed by the stopwatch into one text; the empty text
    // takes it away.
    virtual void ShowWindowWarning(const std::string& text) = 0;

    // Time.
    virtual uint32_t ReadClock() = 0;  // milliseconds, wraps after 2^32
    virtual void StartTimer() = 0;     // the tick; restarts its period when running
    virtual void StopTimer() = 0;
    virtual bool LocalNow(LocalDateTime& now) = 0;
    // The system's precise wall clock: milliseconds since 1970-01-01 UTC.
    virtual int64_t ReadUtcMs() = 0;

    virtual void PlaySoundAsync(const char* fileName) = 0;

    // Writes one key of the settings profile ".\stopwatch.ini", which is read
    // as a file. False when the value could not be written.
    virtual bool WriteProfile(const char* section, const char* key, const std::string& value) = 0;

    // Files in the working directory. Every file the stopwatch reads or writes
    // is opened, written, closed, renamed and removed here.
    virtual bool FileExists(const char* name) = 0;
    // Shows the file in the program the system opens its kind with; false
    // when none could be started. A started one that ends with a failure soon
    // after did not show it either: the window hears of that later and passes
    // it on to CRQZStopwatchDlg::OnShellOpenFailed.
    virtual bool ShellOpen(const char* name) = 0;
    // The file's full path, to tell the operator where it is.
    virtual std::string FullPath(const char* name) = 0;
    virtual bool RemoveFile(const char* name) = 0;
    // False when the target exists: nothing is ever replaced by a rename.
    virtual bool RenameFile(const char* from, const char* to) = 0;
    // As std::fopen opens it; nullptr when it cannot be opened.
    virtual std::FILE* OpenFile(const char* name, const char* mode) = 0;
    // Writes the bytes and hands them to the system, with throughToDisk on
    // through to the disk (which survives a power cut); false when any of it
    // failed, and then some of the bytes may have reached the file.
    virtual bool WriteFile(std::FILE* file, const std::string& bytes, bool throughToDisk) = 0;
    // The file is let go either way; false when what it still held may not
    // have reached the disk whole.
    virtual bool CloseFile(std::FILE* file) = 0;
    // A write through to the disk may go on after WriteFile has handed the
    // bytes to the system: the names of the files whose bytes did not reach
    // the disk after all, since the last call, each once.
    virtual std::vector<std::string> TakeLateWriteFailures() = 0;
};

// The file's bytes; empty when it cannot be opened, nothing when it holds more
// than maxBytes (it is not read any further).
std::optional<std::string> ReadFileUpTo(Platform& platform, const char* name, std::size_t maxBytes);

}  // namespace lapwatch
