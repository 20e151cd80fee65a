/*
 * Plays the stopwatch's surroundings for a replay or a test: the clock, the window, the message
 * boxes and the files. Time moves only when a caller advances it, and the ticks run inside that
 * call. A view shown is copied into a plain window, and fields it writes are reported back as if
 * typed. The file calls work on real files, but first ask Fails whether a planned fault is due,
 * and asking uses the fault up.
 */
#include "replay/SimulatedPlatform.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "base/Durations.h"
#include "trial/TrialLimits.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace lapwatch {
namespace {

// Lies above the low 16 bits, so one reading carries both the error and the last good position:
// 65541 is an error at position 5.
constexpr int32_t kSpinError = 1 << 16;

std::optional<int> WholeNumber(const std::string& text) {
    // Nine digits are at most 999,999,999, which an int holds, so std::stoi cannot throw.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(text);
}

const WaitingTimeField& RangeOf(WaitingField field) {
    return field == WaitingField::Minutes ? kWaitingMinutes : kWaitingSeconds;
}

}  // namespace

SimulatedPlatform::SimulatedPlatform(uint32_t clockBase) : m_clockBase(clockBase) {}


void SimulatedPlatform::AdvanceTo(int64_t ms) {
    // A tick runs m_tickLatenessMs after it is due, while the next one is counted from the due
    // time, so lateness does not add up. Both are set before the callback, which may read the
    // clock, stop the timer or start it anew; the condition is looked at again after each tick.
    while (m_timerRunning && m_nextTickMs + m_tickLatenessMs <= ms) {
        m_nowMs = m_nextTickMs + m_tickLatenessMs;
        m_nextTickMs += kTickPeriodMs;
        if (m_onTick) m_onTick();
    }
    if (ms > m_nowMs) m_nowMs = ms;
}

void SimulatedPlatform::StartTimer() {
    m_timerRunning = true;
    // Starting a running timer again puts its next tick a full period from now.
    m_nextTickMs = m_nowMs + kTickPeriodMs;
    ++m_timerStarts;
}

int32_t SimulatedPlatform::ReadingOf(WaitingField field) {
    const WaitingTimeField& range = RangeOf(field);
    int& position = m_spinPositions[IndexOf(field)];
    const auto typed = WholeNumber(m_window.FieldText(field));
    // Text that is no number or out of range leaves the position as it was.
    if (!typed || *typed < range.min || *typed > range.max) return kSpinError | position;
    position = *typed;
    return *typed;
}

void SimulatedPlatform::TypeIntoField(WaitingField field, const std::string& text) {
    m_window.fields[IndexOf(field)] = text;
    if (!m_onFieldChange) return;
    // Read in a statement of its own: C++ leaves the order of a call's arguments open, and each
    // reading may change a stored position.
    const int32_t minutes = ReadingOf(WaitingField::Minutes);
    m_onFieldChange(minutes, ReadingOf(WaitingField::Seconds));
}

// Texts are copied as they changed; a field as the stopwatch writes it, which
// the window reports back as a change.
void SimulatedPlatform::ShowView(const StopwatchView& view) {
    if (view.changedReadouts != 0)
        for (size_t i = 0; i < kReadoutCount; ++i)
            if (view.changedReadouts >> i & 1) m_window.texts[i] = view.readouts[i]->str();
    m_window.checks = view.options;
    m_window.enabled = view.enabled;
    m_window.visible = view.visible;
    m_window.secondsBarPos = view.secondsBarPos;
    for (size_t i = 0; i < kWaitingFieldCount; ++i) {
        // The write counter decides, not the value: a field that the stopwatch did not write keeps
        // what was typed into it.
        if (view.waitingFieldWrites[i] == m_fieldWritesSeen[i]) continue;
        // Noted before the field is reported, so that a callback leading to another ShowView does
        // not repeat the write.
        m_fieldWritesSeen[i] = view.waitingFieldWrites[i];
        m_spinPositions[i] = view.waitingFields[i];
        TypeIntoField(static_cast<WaitingField>(i), std::to_string(view.waitingFields[i]));
    }
    if (view.focusRequests != m_focusRequestsSeen) {
        m_focusRequestsSeen = view.focusRequests;
        m_window.takeTimeFocused = true;
    }
}

int SimulatedPlatform::ShowMessage(const std::string& text, const std::string& caption, unsigned style) {
    m_messages.push_back({text, caption, style});
    // An index, as the action below may raise further messages and so make m_messages grow.
    const size_t shown = m_messages.size() - 1;
    if (m_whileMessageOpen) {
        auto action = std::move(m_whileMessageOpen);
        // Cleared before it runs, so a message that the action raises does not start it again.
        m_whileMessageOpen = nullptr;
        action();
    }
    int answer = (style & kMbYesNo) ? kIdYes : kIdOk;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    if (m_messageObserver) m_messageObserver(m_messages[shown], answer);
    return answer;
}

bool SimulatedPlatform::LocalNow(LocalDateTime& now) {
    if (m_localTime) {
        now = *m_localTime;
        return true;
    }
    const std::time_t seconds = std::time(nullptr);
    const std::tm* local = std::localtime(&seconds);
    if (!local) return false;
    now = {local->tm_mday, local->tm_mon + 1, local->tm_year + 1900, local->tm_hour, local->tm_min};
    return true;
}

// The key is written once the open and the write went through, whatever the
// flush and the close then say.
bool SimulatedPlatform::WriteProfile(const char* section, const char* key, const std::string& value) {
    if (Fails(kSettingsFileName, FileCall::Open) || Fails(kSettingsFileName, FileCall::Write)) return false;
    const bool written = WriteIniValue(kSettingsFileName, section, key, value);
    // Flush and Close are both asked whatever came before, so their planned faults count down with
    // each write.
    const bool flushed = !Fails(kSettingsFileName, FileCall::Flush);
    return !Fails(kSettingsFileName, FileCall::Close) && flushed && written;
}

bool SimulatedPlatform::FileExists(const char* name) {
    std::error_code error;
    // Looks at the name itself: a symbolic link counts even when its target is gone.
    return std::filesystem::exists(std::filesystem::symlink_status(name, error));
}

bool SimulatedPlatform::RemoveFile(const char* name) {
    if (!MayChange(name)) return false;
    // With m_keepFilesOnRemoval the removal reports success for a file that exists, yet leaves it
    // there.
    return m_keepFilesOnRemoval ? FileExists(name) : std::remove(name) == 0;
}

bool SimulatedPlatform::RenameFile(const char* from, const char* to) {
    // The target is checked first because std::rename replaces an existing file on some systems
    // and fails on others.
    return MayChange(from) && MayChange(to) && !FileExists(to) && std::rename(from, to) == 0;
}

std::FILE* SimulatedPlatform::OpenFile(const char* name, const char* mode) {
    const bool writing = std::string(mode).find_first_of("wa+") != std::string::npos;
    if (writing && (!MayChange(name) || Fails(name, FileCall::Open))) return nullptr;
    if (!writing) ++m_reads[name];
    std::FILE* file = std::fopen(name, mode);
    if (file) m_openFiles[file] = {name, writing};
    return file;
}

// The tests need no power-cut safety: handing the bytes to the system is enough.
bool SimulatedPlatform::WriteFile(std::FILE* file, const std::string& bytes, bool /*throughToDisk*/) {
    const std::string& name = m_openFiles[file].name;
    if (Frozen() || m_unchangeable.count(name)) return false;
    if (m_writesBeforeFreeze) --*m_writesBeforeFreeze;
    const bool whole = !Fails(name, FileCall::Write);
    // A planned write fault still puts the first half in the file, 50 of 101 bytes, as a write cut
    // short would.
    const size_t taken = whole ? bytes.size() : bytes.size() / 2;
    const bool written = std::fwrite(bytes.data(), 1, taken, file) == taken && std::fflush(file) == 0;
    return whole && !Fails(name, FileCall::Flush) && written;
}

bool SimulatedPlatform::CloseFile(std::FILE* file) {
    const OpenedFile opened = m_openFiles[file];
    // Forgotten before the close, as a later std::fopen may return the same pointer.
    m_openFiles.erase(file);
    const bool closed = std::fclose(file) == 0;
    // A planned fault changes only the result; the file is closed all the same.
    return !(opened.writing && Fails(opened.name, FileCall::Close)) && closed;
}

void SimulatedPlatform::ClearFileFaults() {
    m_fileFaults.clear();
    m_unchangeable.clear();
}

bool SimulatedPlatform::Fails(const std::string& name, FileCall call) {
    const auto found = m_fileFaults.find({name, call});
    if (found == m_fileFaults.end()) return false;
    FileFault& fault = found->second;
    // With callsToPass 2 the first two calls go through and the third fails; after that the fault
    // is gone, unless every is set, which fails all later calls as well.
    if (fault.callsToPass > 0) {
        --fault.callsToPass;
        return false;
    }
    ++m_failedFileCalls;
    if (!fault.every) m_fileFaults.erase(found);
    return true;
}

}  // namespace lapwatch
