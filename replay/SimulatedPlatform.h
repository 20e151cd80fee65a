#pragma once
// The stopwatch's platform on a simulated clock: the view is remembered
// rather than drawn, the 10 ms timer fires as the clock is advanced, and every
// message box is answered from a queue (Yes or OK when it is empty). The
// settings and log files are real files in the working directory.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Platform.h"
#include "engine/StopwatchView.h"

namespace lapwatch {

// Where the simulated wall clock starts unless a test sets it: 17.12.2026, 08:42 UTC.
constexpr int64_t kSimulatedWallClockStartMs = 1797496920000;

// What the simulated window shows: the views it was given, and what the
// operator did to it since.
struct SimulatedWindow {
    std::array<std::string, kReadoutCount> texts;
    std::array<int, kOptionCount> checks{};
    std::array<bool, kInputCount> enabled = StopwatchView().enabled;
    std::array<bool, kDisplayCount> visible = StopwatchView().visible;
    int secondsBarPos = 0;
    std::array<std::string, kWaitingFieldCount> fields;
    bool takeTimeFocused = false;

    const std::string& Text(Readout readout) const { return texts[IndexOf(readout)]; }
    int Checked(Option option) const { return checks[IndexOf(option)]; }
    bool IsEnabled(Input input) const { return enabled[IndexOf(input)]; }
    bool IsVisible(Display display) const { return visible[IndexOf(display)]; }
    const std::string& FieldText(WaitingField field) const { return fields[IndexOf(field)]; }
};

struct ShownMessage {
    std::string text;
    std::string caption;
    unsigned style;
};

struct PlayedSound {
    int64_t atMs;  // simulated time
    std::string file;
};

// The calls on a file that a test can make fail, as a full disk or a lost
// drive makes them fail: an open for writing finds no room; a write takes
// only the first half of its bytes; a flush hands the bytes to the file but
// cannot say they reached the disk; a close lets the file go, unsure of it.
enum class FileCall { Open, Write, Flush, Close };

class SimulatedPlatform : public Platform {
public:
    // The clock reads clockBase at simulated time 0 and wraps like the real one.
    explicit SimulatedPlatform(uint32_t clockBase = 0);

    // Runs every timer tick due up to the given simulated time; a tick due at
    // exactly that time runs before this returns.
    void AdvanceTo(int64_t ms);
    void AdvanceBy(int64_t ms) { AdvanceTo(m_nowMs + ms); }
    int64_t Now() const { return m_nowMs; }
    void SetTickHandler(std::function<void()> onTick) { m_onTick = std::move(onTick); }
    // A busy machine: every tick runs this long after it was due.
    void SetTickLateness(int64_t ms) { m_tickLatenessMs = ms; }
    bool TimerRunning() const { return m_timerRunning; }
    int TimerStarts() const { return m_timerStarts; }

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    void ClearAnswers() { m_answers.clear(); }
    // Told of every message box as it closes, with the answer it got.
    void SetMessageObserver(std::function<void(const ShownMessage&, int answer)> observer) {
        m_messageObserver = std::move(observer);
    }
    // Runs once, while the next message box is open, as the real nested
    // message loop would go on serving the timer.
    void WhileMessageOpen(std::function<void()> action) { m_whileMessageOpen = std::move(action); }
    const std::vector<ShownMessage>& Messages() const { return m_messages; }
    const std::vector<PlayedSound>& Sounds() const { return m_sounds; }
    const std::vector<std::string>& ShellOpened() const { return m_shellOpened; }
    // No program takes what the shell is asked to open.
    void SetNoShellProgram() { m_shellOpens = false; }
    // How often the file was opened for reading only.
    int ReadsOf(const std::string& name) const {
        const auto found = m_reads.find(name);
        return found == m_reads.end() ? 0 : found->second;
    }
    const std::string& WindowWarning() const { return m_windowWarnings.back(); }
    // Every text the caption was given, the empty one first.
    const std::vector<std::string>& WindowWarnings() const { return m_windowWarnings; }

    const SimulatedWindow& Shown() const { return m_window; }
    // The operator clicks a check box into the given state.
    void SwitchOption(Option option, int state) {
        m_window.checks[IndexOf(option)] = state;
        if (m_onOptionSwitched) m_onOptionSwitched(option, state);
    }
    void SetOptionHandler(std::function<void(Option, int)> onSwitched) { m_onOptionSwitched = std::move(onSwitched); }
    // What the operator types into a waiting-time field.
    void TypeIntoField(WaitingField field, const std::string& text);
    // Told whenever a waiting-time field changes, typed or set through its
    // spin, as the window is: with both spins' readings.
    void SetFieldChangeHandler(std::function<void(int32_t, int32_t)> onChange) {
        m_onFieldChange = std::move(onChange);
    }
    // As the up-down control answers a position query: a field that holds no
    // whole number inside the range answers with the last position and an
    // error in the high word.
    int32_t ReadingOf(WaitingField field);
    // The operator puts the focus on another control.
    void FocusElsewhere() { m_window.takeTimeFocused = false; }
    void SetLocalTime(const LocalDateTime& now) { m_localTime = now; }
    // The wall clock reads utcMs now and advances with simulated time.
    void SetWallClock(int64_t utcMs) { m_utcAtZeroMs = utcMs - m_nowMs; }
    // A read-only drive under some systems: removal reports success, the file stays.
    void KeepFilesOnRemoval() { m_keepFilesOnRemoval = true; }
    // The nth such call on the file from now on fails, and with every on, each
    // one after it too (a disk that stays full). A settings key written
    // through the profile makes each of the four calls once.
    void FailFileCall(const std::string& name, FileCall call, int nth = 1, bool every = false) {
        m_fileFaults[{name, call}] = {nth - 1, every};
    }
    // A full disk: the file opens, but every write to it fails, also to one already open.
    void FailWritesTo(const std::string& name) { FailFileCall(name, FileCall::Write, 1, true); }
    // The bytes written through to the disk did not reach it, as the
    // system tells some time after the write.
    void FailWriteLate(const std::string& name) { m_lateWriteFailures.push_back(name); }
    // How many calls have failed by FailFileCall.
    int FailedFileCalls() const { return m_failedFileCalls; }
    // A file made immutable: it cannot be written, opened for writing, removed or renamed.
    void MakeUnchangeable(const std::string& name) { m_unchangeable.insert(name); }
    void ClearFileFaults();
    // The disk takes this many more writes and then no change at all, as if the
    // program had been killed right after them.
    void FreezeDiskAfterWrites(int writes) { m_writesBeforeFreeze = writes; }

    void ShowView(const StopwatchView& view) override;
    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override;
    void ShowWindowWarning(const std::string& text) override { m_windowWarnings.push_back(text); }

    uint32_t ReadClock() override { return static_cast<uint32_t>(m_clockBase + m_nowMs); }
    void StartTimer() override;
    void StopTimer() override { m_timerRunning = false; }
    bool LocalNow(LocalDateTime& now) override;
    int64_t ReadUtcMs() override { return m_utcAtZeroMs + m_nowMs; }
    void PlaySoundAsync(const char* fileName) override { m_sounds.push_back({m_nowMs, fileName}); }

    bool WriteProfile(const char* section, const char* key, const std::string& value) override;
    bool FileExists(const char* name) override;
    bool ShellOpen(const char* name) override {
        m_shellOpened.push_back(name);
        return m_shellOpens;
    }
    std::string FullPath(const char* name) override { return "C:\\Zeitnahme\\" + std::string(name); }
    bool RemoveFile(const char* name) override;
    bool RenameFile(const char* from, const char* to) override;
    std::FILE* OpenFile(const char* name, const char* mode) override;
    bool WriteFile(std::FILE* file, const std::string& bytes, bool throughToDisk) override;
    bool CloseFile(std::FILE* file) override;
    std::vector<std::string> TakeLateWriteFailures() override { return std::exchange(m_lateWriteFailures, {}); }

private:

    uint32_t m_clockBase;
    int64_t m_utcAtZeroMs = kSimulatedWallClockStartMs;
    int64_t m_nowMs = 0;
    bool m_timerRunning = false;
    int64_t m_nextTickMs = 0;
    int64_t m_tickLatenessMs = 0;
    int m_timerStarts = 0;
    std::function<void()> m_onTick;
    std::function<void(int32_t, int32_t)> m_onFieldChange;
    std::function<void(Option, int)> m_onOptionSwitched;

    std::deque<int> m_answers;
    std::function<void()> m_whileMessageOpen;
    std::function<void(const ShownMessage&, int)> m_messageObserver;
    std::vector<ShownMessage> m_messages;
    std::vector<PlayedSound> m_sounds;
    std::vector<std::string> m_shellOpened;
    bool m_shellOpens = true;
    std::vector<std::string> m_windowWarnings{""};
    std::map<std::string, int> m_reads;

    SimulatedWindow m_window;
    std::array<int, kWaitingFieldCount> m_spinPositions{};
    // The view's counts as last followed.
    std::array<unsigned, kWaitingFieldCount> m_fieldWritesSeen{};
    unsigned m_focusRequestsSeen = 0;
    bool m_keepFilesOnRemoval = false;
    std::set<std::string> m_unchangeable;
    struct FileFault {
        int callsToPass;
        bool every;
    };
    std::map<std::pair<std::string, FileCall>, FileFault> m_fileFaults;
    int m_failedFileCalls = 0;
    std::vector<std::string> m_lateWriteFailures;
    bool Fails(const std::string& name, FileCall call);
    struct OpenedFile {
        std::string name;
        bool writing;
    };
    std::map<std::FILE*, OpenedFile> m_openFiles;  // by handle
    std::optional<int> m_writesBeforeFreeze;
    bool Frozen() const { return m_writesBeforeFreeze == 0; }
    bool MayChange(const char* name) const { return !Frozen() && !m_unchangeable.count(name); }
    std::optional<LocalDateTime> m_localTime;
};

}  // namespace lapwatch
