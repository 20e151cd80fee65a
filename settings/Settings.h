#pragma once
// The keys of the settings file, in the order of its default text.

#include <cstddef>

#include "settings/IniFile.h"

namespace lapwatch {

// The caption's warning while a line set by a press is not in the file.
extern const char kLineNotSavedWarning[];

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

// Keys that are read when present but are not part of the default text; absent,
// the stopwatch behaves as without them.
enum OptionalSettingIndex { kPrecise, kTakeKeys, kOptionalSettingCount };

extern const SettingKey kOptionalSettingKeys[kOptionalSettingCount];

// The values a key accepts, both ends included; the keys not listed take any number.
struct SettingRange {
    SettingIndex key;
    int min;
    int max;
};

extern const SettingRange kSettingRanges[];
extern const std::size_t kSettingRangeCount;

}  // namespace lapwatch
