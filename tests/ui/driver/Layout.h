#pragma once
// What the driver knows about the stopwatch's main window: captions, control
// identifiers of both builds and the table of the eleven segments.

#include <array>
#include <string>

#include "ui/res/version.h"

namespace lapwatch::uitest {

struct BuildTraits {
    const wchar_t* name;  // as given on the command line
    int captionBlanks;    // blanks between the version and the web address
    int secondsBar;       // the progress bar under the clock
    int secondsBarCheck;  // its check box "Sekundenleiste"
    int clockFontHeight;  // character-cell height of the clock's font at 96 DPI, in pixels
};

// nullptr when the name is neither "standard" nor "large".
const BuildTraits* FindBuild(const std::wstring& name);
std::wstring MainCaption(const BuildTraits& build);

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kCaptionStart[] = L"RQZ-Stopwatch v" LAPWATCH_VERSION_SHORT_TEXT;
constexpr wchar_t kCaptionWebAddress[] = L"www.tavrin.test";

namespace id {
constexpr int kStart = 1001;
constexpr int kLogDelete = 1004;
constexpr int kLogging = 1062;
constexpr int kSound = 1071;
constexpr int kCountdown = 1079;
constexpr int kKeyLock = 1098;
constexpr int kCorrection = 1099;
constexpr int kDeviationTotal = 1041;
constexpr int kPenaltyTotal = 1042;
constexpr int kAvgSpeedTimed = 1044;
constexpr int kAvgSpeedRoaming = 1096;
constexpr int kTotalTime = 1061;
constexpr int kKeyLockReadout = 1075;
constexpr int kClock = 1076;
constexpr int kCountdownReadout = 1078;
constexpr int kCountdownGroup = 1097;
constexpr int kCountdownMinEdit = 1082;
constexpr int kCountdownSecEdit = 1084;
constexpr int kSecondsToTarget = 1088;
constexpr int kMessageBoxText = 0xFFFF;
}  // namespace id

// Controls that work only while the waiting-zone countdown is switched on.
constexpr std::array<int, 7> kCountdownInputs{1081, 1082, 1083, 1084, 1085, 1086, 1087};

enum class SegmentKind { Roaming, SetTime, Confirmation, FuelLaps };

struct Segment {
    int number;  // 1 to 11, in the order of the trial
    SegmentKind kind;
    const wchar_t* name;   // for the report
    int field;             // read-out of the segment's time
    const char* logLabel;  // opens the segment's log line (Windows-1252 bytes)
    int setTimeSegment;    // confirmation laps: the set-time segment confirmed; else 0
    int deviationField;    // confirmation laps only
    int penaltyField;      // confirmation laps only
};

// The eight laps of the timed average: set times and confirmation laps.
bool IsTimedLap(const Segment& segment);

extern const std::array<Segment, 11> kSegments;

const Segment& SegmentAt(int number);

}  // namespace lapwatch::uitest
