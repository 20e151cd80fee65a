// The options kept in "stopwatch.ini": read once at start-up, partly written
// back on every close request.

#include "settings/Settings.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "clock/TakeKeys.h"
#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "trial/TrialLimits.h"

namespace lapwatch {

const char kLineNotSavedWarning[] = "Linie kann nicht in \"stopwatch.ini\" geschrieben werden!";

namespace {

// The trial's waiting time and the file's say the same.
constexpr bool SaysTheSame(const SettingKey& key, const WaitingTimeField& field) {
    return key.min == field.min && key.max == field.max && DefaultNumber(key) == field.loadFallback;
}
static_assert(SaysTheSame(kSettingKeys[kCountdownMin], kWaitingMinutes));
static_assert(SaysTheSame(kSettingKeys[kCountdownSec], kWaitingSeconds));

using D = CRQZStopwatchDlg;

// The three key-lock tunings have no control; a bad value is corrected in the
// file and reported.
struct KeyLockTuning {
    SettingId key;
    int unitMs;
    int StopwatchOptions::*member;
};

const KeyLockTuning kKeyLockTunings[] = {
    {kKeyLockTime, 60000, &StopwatchOptions::m_tKeyLockTimeMs},
    {kKeyLockBufferSec, 1000, &StopwatchOptions::m_tKeyLockBufferMs},
    {kKeyLockPitLaps, 60000, &StopwatchOptions::m_tKeyLockPitMs},
};

// A folder that cannot be written to leaves the defaults in force, silently;
// a file cut short might not ("keylock_time=1"): it goes, and the next start
// writes it again.
void CreateDefaultSettingsFile(Platform& platform) {
    std::FILE* file = platform.OpenFile(kSettingsFileName, "wb");
    if (!file) return;
    const bool written = platform.WriteFile(file, DefaultSettingsText(), false);
    if (!platform.CloseFile(file) || !written) platform.RemoveFile(kSettingsFileName);
}

// A file that is there but cannot be read is not written over with one key.
std::optional<std::string> ReadSettingsFile(Platform& platform) {
    if (!platform.FileExists(kSettingsFileName)) return std::string();
    std::FILE* probe = platform.OpenFile(kSettingsFileName, "rb");
    if (!probe) return std::nullopt;
    platform.CloseFile(probe);
    return ReadFileUpTo(platform, kSettingsFileName, std::string().max_size());
}

// Some systems' profile functions write the whole file back in their own
// layout (blank lines dropped, blanks around "=" taken out, every line end
// made CR LF): a key the program writes on its own, into a file the crew
// keeps by hand, goes in by the reader's rules, changing only its line.
bool WriteKeepingLayout(Platform& platform, const char* section, const char* key, const std::string& value) {
    const std::optional<std::string> bytes = ReadSettingsFile(platform);
    if (!bytes) return false;
    std::FILE* file = platform.OpenFile(kSettingsFileName, "wb");
    if (!file) return false;
    const bool written = platform.WriteFile(file, WithIniValue(*bytes, section, key, value), false);
    return platform.CloseFile(file) && written;
}

}  // namespace

// Each profile function opens and reads the whole file for one key: the file
// is read once for all of them, and again only after a write.
const IniText& CRQZStopwatchDlg::Profile() {
    if (!m_profile) m_profile.emplace(ReadFileUpTo(m_platform, kSettingsFileName, std::string().max_size()).value_or(""));
    return *m_profile;
}

std::string CRQZStopwatchDlg::ReadProfileValue(const char* section, const char* key, const char* fallback) {
    return Profile().Value(section, key, fallback);
}

int CRQZStopwatchDlg::ReadSetting(const SettingKey& key) {
    return NumberIn(key, ReadProfileValue(key.section, key.name, key.fallback)).value();
}

bool CRQZStopwatchDlg::WriteSetting(const SettingKey& key, const std::string& value) {
    m_profile.reset();
    return m_platform.WriteProfile(key.section, key.name, value);
}

// The text read here is let go at the end: a later read takes the file as it
// is then.
void CRQZStopwatchDlg::LoadSettings() {
    if (!m_platform.FileExists(kSettingsFileName)) CreateDefaultSettingsFile(m_platform);

    const int hundredth = ReadSetting(kSettingKeys[kHundredth]);
    if (Accepts(kSettingKeys[kHundredth], hundredth)) {
        m_options.m_nHundredth = hundredth;
    } else {
        m_options.m_nHundredth = 0;
        WriteSetting(kSettingKeys[kHundredth], "0");
    }

    m_options.m_bSound = ReadSetting(kSettingKeys[kSoundOn]) != 0;
    m_options.m_bSoundOn = m_options.m_bSound != 0;
    Refresh();
    m_options.m_bLogging = ReadSetting(kSettingKeys[kLoggingKey]) != 0;
    m_options.m_bLoggingOn = m_options.m_bLogging;
    Refresh();
    LoadSecondsBar();
    m_options.m_bKeyLock = ReadSetting(kSettingKeys[kKeyLockKey]) != 0;
    LoadKeyLockTunings();
    m_options.m_bCountdown = ReadSetting(kSettingKeys[kActivateCountdown]) == 1;
    LoadWaitingTime();
    LoadPrecisePress();
    LoadTakeKeys();
    LoadGpsSettings();
    m_profile.reset();
}

// Our own keys are corrected as the key-lock tunings are: in the file first,
// then the message, which names the file, since a crew edits these by hand.
void CRQZStopwatchDlg::CorrectOwnSetting(const SettingKey& key, const std::string& value, const std::string& problem) {
    WriteSetting(key, value);
    m_platform.ShowMessage(CorrectedEntryText(problem), key.name, kMbIconError);
}

// Only "0" and "1" are values: "yes" or "1abc" would leave the crew guessing.
void CRQZStopwatchDlg::LoadPrecisePress() {
    const SettingKey& key = kSettingKeys[kPrecise];
    const std::optional<int> value = AcceptedNumber(key, ReadProfileValue(key.section, key.name, key.fallback));
    m_options.m_bPrecise = value == 1;
    if (value) return;
    CorrectOwnSetting(key, key.fallback, RangeText(key) + "\n" + SetBackNote(key));
}

// A wrong entry is reported and taken out of the file; the others work. A
// value that fills the reader's buffer may have been cut, and a cut name can
// name another key ("F19" cut to "F"): none of it is used.
void CRQZStopwatchDlg::LoadTakeKeys() {
    const SettingKey& key = kSettingKeys[kTakeKeys];
    const std::string text = ReadProfileValue(key.section, key.name, key.fallback);
    if (text.size() >= kProfileValueMaxChars) {
        m_takeKeys.clear();
        CorrectOwnSetting(key, "",
                          Format("Der Wert ist l\xE4nger als %zu Zeichen und wird ignoriert.\n\"%s\" wurde geleert.",
                                 kProfileValueMaxChars - 1, key.name));
        return;
    }
    const TakeKeyList list = ParseTakeKeys(text);
    m_takeKeys = list.keys;
    if (list.wrong.empty()) return;
    std::string accepted;
    for (const std::string& entry : list.accepted) accepted += (accepted.empty() ? "" : ",") + entry;
    CorrectOwnSetting(key, accepted,
                      Format("%s %s ignoriert und aus der Datei entfernt.\nErlaubt sind Tastennamen wie PageDown, "
                             "Right, F5, Enter oder B und Tastencodes wie 0x22; Z, K, Esc und F10 sind belegt.",
                             QuotedList(list.wrong).c_str(), list.wrong.size() == 1 ? "wird" : "werden"));
}

// Only 0 and 1 change the bar's visibility; any other value checks the box.
void CRQZStopwatchDlg::LoadSecondsBar() {
    const int value = ReadSetting(kSettingKeys[kProgressBar]);
    m_options.m_bSecondsBar = value != 0;
    if (value == 0 || value == 1) m_view.visible[IndexOf(Display::SecondsBar)] = value == 1;
    Refresh();
}

// Each correction is in the file before its message is shown.
void CRQZStopwatchDlg::LoadKeyLockTunings() {
    for (const KeyLockTuning& tuning : kKeyLockTunings) {
        const SettingKey& key = kSettingKeys[tuning.key];
        const int value = ReadSetting(key);
        if (Accepts(key, value)) {
            m_options.*tuning.member = value * tuning.unitMs;
            continue;
        }
        m_options.*tuning.member = DefaultNumber(key) * tuning.unitMs;
        WriteSetting(key, key.fallback);
        m_platform.ShowMessage(OutOfRangeText(key), key.name, kMbIconError);
    }
    Refresh();
}

// A value out of the spin's range shows the default; the file keeps it until
// the close writes the spin's.
void CRQZStopwatchDlg::LoadWaitingTime() {
    const std::pair<SettingId, WaitingField> fields[] = {{kCountdownMin, WaitingField::Minutes},
                                                         {kCountdownSec, WaitingField::Seconds}};
    for (const auto& [id, field] : fields) {
        const SettingKey& key = kSettingKeys[id];
        const int value = ReadSetting(key);
        SetWaitingTimeField(field, Accepts(key, value) ? value : DefaultNumber(key));
        Refresh();
    }
}

// The next session uses the line a press has set. One the file could not take
// is lost with the program: the caption says so until it is written, at the
// latest with the other settings at the close.
bool CRQZStopwatchDlg::SaveLine() {
    const bool saved =
        WriteKeepingLayout(m_platform, kGpsSection, kSettingKeys[kGpsLine].name, LineText(*m_gps.Settings().line));
    const bool wasNotSaved = m_bLineNotSaved;
    m_bLineNotSaved = !saved;
    if (m_bLineNotSaved != wasNotSaved) ShowWarnings();
    return saved;
}

// The check-box handlers keep the option members current, and each field's
// last change its reading. Every key is tried even after a failure, and the
// operator learns once per run that the options are not kept, not again before
// every close question.
void CRQZStopwatchDlg::SaveSettings() {
    const auto flag = [](int value) { return std::string(value != 0 ? "1" : "0"); };
    bool saved = WriteSetting(kSettingKeys[kSoundOn], flag(m_options.m_bSound));
    saved &= WriteSetting(kSettingKeys[kLoggingKey], flag(m_options.m_bLogging));
    saved &= WriteSetting(kSettingKeys[kProgressBar], flag(m_options.m_bSecondsBar));
    saved &= WriteSetting(kSettingKeys[kKeyLockKey], flag(m_options.m_bKeyLock));
    saved &= WriteSetting(kSettingKeys[kActivateCountdown], flag(m_options.m_bCountdown));
    saved &= WriteSetting(kSettingKeys[kCountdownMin], Format("%d", m_waitingReadings[IndexOf(WaitingField::Minutes)]));
    saved &= WriteSetting(kSettingKeys[kCountdownSec], Format("%d", m_waitingReadings[IndexOf(WaitingField::Seconds)]));
    if (m_bLineNotSaved) saved &= SaveLine();
    if (saved || m_bSettingsNotSavedShown) return;
    m_bSettingsNotSavedShown = true;
    m_platform.ShowMessage(Format("Die Einstellungen konnten nicht in \"%s\" gespeichert werden.", kSettingsFileName),
                           "Fehler", kMbIconWarning);
}

}  // namespace lapwatch
