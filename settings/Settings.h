#pragma once
// The keys of the settings file, in the order of its default text.

namespace lapwatch {

extern const char kSettingsFileName[];

struct SettingKey {
    const char* section;
    const char* name;
    const char* fallback;  // the value of the default text, and what a missing key reads as
};

enum SettingIndex {
    kSoundOn,
    kLoggingKey,
    kKeyLockKey,
    kActivateCountdown,
    kCountdownMin,
    kCountdownSec,
    kHundredth,
    kProgressBar,
    kKeyLockTime,
    kKeyLockBufferSec,
    kKeyLockPitLaps,
    kSettingCount
};

extern const SettingKey kSettingKeys[kSettingCount];

}  // namespace lapwatch
