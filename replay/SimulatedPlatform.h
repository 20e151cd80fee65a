#pragma once
// The stopwatch's platform on a simulated clock: controls are remembered
// rather than drawn, the 10 ms timer fires as the clock is advanced, and every
// message box is answered from a queue (Yes or OK when it is empty). The
// settings and log files are real files in the working directory.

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

namespace lapwatch {

// Where the simulated wall clock starts unless a test sets it: 17.12.2026, 08:42 UTC.
constexpr int64_t kSimulatedWallClockStartMs = 1797496920000;

struct ControlState {
    std::string text;
    int check = 0;
    bool enabled = true;
    bool visible = true;
    int progress = 0;  // progress bars only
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

    const ControlState& Control(int id) { return ControlAt(id); }
    int Focus() const { return m_focus; }
    int ProgressPos(int id) { return ControlAt(id).progress; }
    // What the operator types into a spin's partner field.
    void TypeIntoField(int editId, const std::string& text) {
        ControlAt(editId).text = text;
        if (m_onFieldChange) m_onFieldChange();
    }
    // Told whenever a spin's partner field changes, typed or set through the spin, as the window is.
    void SetFieldChangeHandler(std::function<void()> onChange) { m_onFieldChange = std::move(onChange); }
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

    void SetItemText(int id, const std::string& text) override { ControlAt(id).text = text; }
    std::string GetItemText(int id) override { return ControlAt(id).text; }
    void SetCheck(int id, int state) override { ControlAt(id).check = state; }
    int GetCheck(int id) override { return ControlAt(id).check; }
    void EnableItem(int id, bool enable) override { ControlAt(id).enabled = enable; }
    void ShowItem(int id, bool show) override { ControlAt(id).visible = show; }
    void FocusItem(int id) override { m_focus = id; }
    int32_t GetSpinPos(int id) override;
    void SetSpinPos(int id, int pos) override;
    void SetProgressPos(int id, int pos) override { ControlAt(id).progress = pos; }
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
    struct SpinRange {
        int lower;
        int upper;
    };
    static SpinRange RangeOf(int spinId);
    // Identifiers are small numbers, so the controls sit in a table indexed by
    // them: the tick refreshes every control several times.
    ControlState& ControlAt(int id) {
        if (static_cast<size_t>(id) >= m_controls.size()) m_controls.resize(id + 1);
        return m_controls[id];
    }

    uint32_t m_clockBase;
    int64_t m_utcAtZeroMs = kSimulatedWallClockStartMs;
    int64_t m_nowMs = 0;
    bool m_timerRunning = false;
    int64_t m_nextTickMs = 0;
    int64_t m_tickLatenessMs = 0;
    int m_timerStarts = 0;
    std::function<void()> m_onTick;
    std::function<void()> m_onFieldChange;

    std::deque<int> m_answers;
    std::function<void()> m_whileMessageOpen;
    std::function<void(const ShownMessage&, int)> m_messageObserver;
    std::vector<ShownMessage> m_messages;
    std::vector<PlayedSound> m_sounds;
    std::vector<std::string> m_shellOpened;
    bool m_shellOpens = true;
    std::vector<std::string> m_windowWarnings{""};
    std::map<std::string, int> m_reads;

    std::vector<ControlState> m_controls;
    std::map<int, int> m_spinPositions;
    int m_focus = 0;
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
