#include "replay/SimulatedPlatform.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/ControlIds.h"
#include "base/Durations.h"
#include "trial/TrialLimits.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace lapwatch {
namespace {

constexpr int32_t kSpinError = 1 << 16;

// The partner field sits right after its spin control.
int PartnerOf(int spinId) { return spinId + 1; }

std::optional<int> WholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(text);
}

}  // namespace

SimulatedPlatform::SimulatedPlatform(uint32_t clockBase) : m_clockBase(clockBase) {}

SimulatedPlatform::SpinRange SimulatedPlatform::RangeOf(int spinId) {
    const WaitingTimeField& field = spinId == kIdCountdownMinSpin ? kWaitingMinutes : kWaitingSeconds;
    return {field.min, field.max};
}

void SimulatedPlatform::AdvanceTo(int64_t ms) {
    while (m_timerRunning && m_nextTickMs + m_tickLatenessMs <= ms) {
        m_nowMs = m_nextTickMs + m_tickLatenessMs;
        m_nextTickMs += kTickPeriodMs;
        if (m_onTick) m_onTick();
    }
    if (ms > m_nowMs) m_nowMs = ms;
}

void SimulatedPlatform::StartTimer() {
    m_timerRunning = true;
    m_nextTickMs = m_nowMs + kTickPeriodMs;
    ++m_timerStarts;
}

// Like the up-down control: a field that holds no whole number inside the
// range answers with the last position and an error in the high word.
int32_t SimulatedPlatform::GetSpinPos(int id) {
    const SpinRange range = RangeOf(id);
    const auto typed = WholeNumber(ControlAt(PartnerOf(id)).text);
    if (!typed || *typed < range.lower || *typed > range.upper) return kSpinError | m_spinPositions[id];
    m_spinPositions[id] = *typed;
    return *typed;
}

void SimulatedPlatform::SetSpinPos(int id, int pos) {
    m_spinPositions[id] = pos;
    TypeIntoField(PartnerOf(id), std::to_string(pos));
}

int SimulatedPlatform::ShowMessage(const std::string& text, const std::string& caption, unsigned style) {
    m_messages.push_back({text, caption, style});
    const size_t shown = m_messages.size() - 1;
    if (m_whileMessageOpen) {
        auto action = std::move(m_whileMessageOpen);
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
    const bool flushed = !Fails(kSettingsFileName, FileCall::Flush);
    return !Fails(kSettingsFileName, FileCall::Close) && flushed && written;
}

bool SimulatedPlatform::FileExists(const char* name) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(name, error));
}

bool SimulatedPlatform::RemoveFile(const char* name) {
    if (!MayChange(name)) return false;
    return m_keepFilesOnRemoval ? FileExists(name) : std::remove(name) == 0;
}

bool SimulatedPlatform::RenameFile(const char* from, const char* to) {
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
    const size_t taken = whole ? bytes.size() : bytes.size() / 2;
    const bool written = std::fwrite(bytes.data(), 1, taken, file) == taken && std::fflush(file) == 0;
    return whole && !Fails(name, FileCall::Flush) && written;
}

bool SimulatedPlatform::CloseFile(std::FILE* file) {
    const OpenedFile opened = m_openFiles[file];
    m_openFiles.erase(file);
    const bool closed = std::fclose(file) == 0;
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
    if (fault.callsToPass > 0) {
        --fault.callsToPass;
        return false;
    }
    ++m_failedFileCalls;
    if (!fault.every) m_fileFaults.erase(found);
    return true;
}

}  // namespace lapwatch
