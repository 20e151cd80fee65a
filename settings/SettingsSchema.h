#pragma once
// Every key of "stopwatch.ini" in one table: its section, its name, its
// default, how its value is read, the values it takes and how a box words
// them. The owner's options, the receiver's keys and the Prognose window's
// place read their keys through it, the default file is written from it, and
// the crew's guide is checked against it. Which member of the stopwatch a key
// sets is the reader's business, not the table's.

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace lapwatch {

inline constexpr char kSettingsFileName[] = "stopwatch.ini";

inline constexpr char kInitSection[] = "init";
inline constexpr char kUserControlSection[] = "usercontrol";
inline constexpr char kGpsSection[] = "gps";
inline constexpr char kPrognoseSection[] = "prognose";

// How a key's text gives its number. Each section's readers have always read
// their numbers so, and a file a crew keeps by hand must read as it did.
enum class SettingKind {
    Number,        // as atoi reads, a number beyond an int counting as the largest or smallest
    Bit,           // "0" or "1" and nothing else
    KeyList,       // key names and codes separated by commas, read by the take keys
    Port,          // "COM" in any case, then Digits
    Digits,        // digits and nothing else, at most seven
    SignedDigits,  // digits after an optional minus, at most six characters
    Line,          // four decimal degrees, read by the receiver's settings
};

enum class SettingPresence { InDefaultText, ByHand };

// A box names a key's range as before, min, join, max, after.
struct RangeWords {
    const char* before;
    const char* join;
    const char* after;
};

struct SettingKey {
    const char* section;
    const char* name;
    const char* fallback;  // the default text's value, and what an absent key reads as
    SettingKind kind;
    SettingPresence presence;
    int min = INT_MIN;  // the values the key takes, both ends included
    int max = INT_MAX;
    RangeWords words = {};  // none where no box names the range
};

enum SettingId {
    // [init], in the order of the default text
    kSoundOn,
    kLoggingKey,
    kKeyLockKey,
    kActivateCountdown,
    kCountdownMin,
    kCountdownSec,
    kHundredth,
    kProgressBar,
    // [usercontrol]: the three key-lock tunings of the default text, then the
    // keys a crew adds; absent, the stopwatch behaves as without them.
    kKeyLockTime,
    kKeyLockBufferSec,
    kKeyLockPitLaps,
    kPrecise,
    kTakeKeys,
    // [gps]: without a port GPS is off.
    kGpsPort,
    kGpsBaud,
    kGpsLine,
    kGpsTake,
    kGpsFuelCrossings,
    kGpsGuard,
    kGpsSetup,
    // [prognose]: an absent place is the default place.
    kPrognoseX,
    kPrognoseY,
    kPrognoseWidth,
    kPrognoseHeight,
    kPrognoseOnTop,
    kSettingCount
};

// How the boxes of several keys word a range.
inline constexpr RangeWords kBetweenInclusiveWords{"Wert muss zwischen inklusive ", " und ", " liegen."};
inline constexpr RangeWords kAllowedFromToWords{"Erlaubt sind ", " bis ", "."};
inline constexpr RangeWords kAllowedBothWords{"Erlaubt sind ", " und ", "."};

// The waiting time's range and default are the trial's too (trial/TrialLimits.h);
// the owner's side asserts that both say the same.
inline constexpr SettingKey kSettingKeys[kSettingCount] = {
    {kInitSection, "sound_on", "1", SettingKind::Number, SettingPresence::InDefaultText},
    {kInitSection, "logging", "1", SettingKind::Number, SettingPresence::InDefaultText},
    {kInitSection, "keylock", "1", SettingKind::Number, SettingPresence::InDefaultText},
    {kInitSection, "activatecountdown", "0", SettingKind::Number, SettingPresence::InDefaultText},
    {kInitSection, "countdownmin", "13", SettingKind::Number, SettingPresence::InDefaultText, 10, 15},
    {kInitSection, "countdownsec", "0", SettingKind::Number, SettingPresence::InDefaultText, 0, 59},
    {kInitSection, "hundredth", "0", SettingKind::Number, SettingPresence::InDefaultText, 0, 1},
    {kInitSection, "progressbar", "1", SettingKind::Number, SettingPresence::InDefaultText},

    {kUserControlSection, "keylock_time", "11", SettingKind::Number, SettingPresence::InDefaultText, 1, 15,
     kBetweenInclusiveWords},
    {kUserControlSection, "keylock_buffer_sec", "30", SettingKind::Number, SettingPresence::InDefaultText, 10, 120,
     {"Wert muss zwischen ", " und ", " liegen."}},
    {kUserControlSection, "keylock_pitlaps", "20", SettingKind::Number, SettingPresence::InDefaultText, 20, 44,
     kBetweenInclusiveWords},
    {kUserControlSection, "precise", "0", SettingKind::Bit, SettingPresence::ByHand, 0, 1,
     {"Wert muss ", " oder ", " sein."}},
    {kUserControlSection, "takekeys", "", SettingKind::KeyList, SettingPresence::ByHand},

    {kGpsSection, "port", "", SettingKind::Port, SettingPresence::ByHand, 1, 256,
     {"Erlaubt sind COM", " bis COM", "."}},
    {kGpsSection, "baud", "9600", SettingKind::Digits, SettingPresence::ByHand, 1200, 921600, kAllowedFromToWords},
    {kGpsSection, "line", "", SettingKind::Line, SettingPresence::ByHand},
    {kGpsSection, "take", "1", SettingKind::Digits, SettingPresence::ByHand, 0, 1, kAllowedBothWords},
    {kGpsSection, "fuelcrossings", "1", SettingKind::Digits, SettingPresence::ByHand, 0, 3, kAllowedFromToWords},
    {kGpsSection, "guard", "30", SettingKind::Digits, SettingPresence::ByHand, 2, 600,
     {"Erlaubt sind ", " bis ", " Sekunden."}},
    {kGpsSection, "setup", "0", SettingKind::Digits, SettingPresence::ByHand, 0, 1, kAllowedBothWords},

    // Screens left of or above the main one have negative places; no window of
    // the Prognose is larger than a large screen.
    {kPrognoseSection, "x", "", SettingKind::SignedDigits, SettingPresence::ByHand, -30000, 30000},
    {kPrognoseSection, "y", "", SettingKind::SignedDigits, SettingPresence::ByHand, -30000, 30000},
    {kPrognoseSection, "width", "", SettingKind::SignedDigits, SettingPresence::ByHand, 80, 7680},
    {kPrognoseSection, "height", "", SettingKind::SignedDigits, SettingPresence::ByHand, 60, 4320},
    {kPrognoseSection, "ontop", "0", SettingKind::SignedDigits, SettingPresence::ByHand, 0, 1},
};
// The bound comes from the ids; a row left out would leave the last one empty.
static_assert(kSettingKeys[kSettingCount - 1].name != nullptr);

bool HasRange(const SettingKey& key);
// The one range check; a key without a range takes every number.
bool Accepts(const SettingKey& key, int value);

// The number the text gives as the key's kind reads it, in range or not; none
// where the text gives none. A key of kind Number always gives one.
std::optional<int> NumberIn(const SettingKey& key, const std::string& text);
// The number when the key takes it.
std::optional<int> AcceptedNumber(const SettingKey& key, const std::string& text);
// The default's number, for keys whose default is one.
constexpr int DefaultNumber(const SettingKey& key) {
    int value = 0;
    for (const char* digit = key.fallback; *digit >= '0' && *digit <= '9'; ++digit) value = value * 10 + (*digit - '0');
    return value;
}

// How the key's box names its range: "Erlaubt sind 2 bis 600 Sekunden."
std::string RangeText(const SettingKey& key);
// The second line of a correction's message.
std::string SetBackNote(const SettingKey& key);
// A key read out of its range and set back to its default, in the file and in its box.
std::string OutOfRangeText(const SettingKey& key);
// A key of ours corrected in the file: the box names the file, since a crew
// edits these by hand.
std::string CorrectedEntryText(const std::string& problem);

// A key with a wrong value, and what holds instead.
struct SettingProblem {
    std::string key;
    std::string value;
    std::string instead;
};
// One box for all of a section's wrong keys: each named with its file and
// section, as the crew finds it in the editor ("stopwatch.ini, [gps] port=COM0").
std::string SettingProblemsText(const char* section, const std::vector<SettingProblem>& problems,
                                const char* fileName);

// The file a start without one writes: the keys of the default text with their
// defaults, lines joined by CR LF, an empty line between the sections, no line
// end after the last line.
std::string DefaultSettingsText();

}  // namespace lapwatch
