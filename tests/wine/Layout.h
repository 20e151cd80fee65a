#pragma once
// What the toolkit knows about the stopwatch's main window: the caption and
// the build's own identifiers (both from the program's headers), the table of
// the eleven segments and the texts that the tests expect it to show.

#include <array>
#include <string>

#include "ui/ControlIds.h"
#include "ui/res/version.h"

namespace lapwatch::uitest {

struct BuildTraits {
    const wchar_t* name;        // as given on the command line
    const wchar_t* captionGap;  // blanks between the version and the web address
    int secondsBar;             // the progress bar under the clock
    int secondsBarCheck;        // its check box "Sekundenleiste"
    int clockFontHeight;        // character-cell height of the clock's font at 96 DPI, in pixels
};

// nullptr when the name is neither "standard" nor "large".
const BuildTraits* FindBuild(const std::wstring& name);
std::wstring MainCaption(const BuildTraits& build);

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kCaptionStart[] = L"RQZ-Stopwatch v" LAPWATCH_VERSION_SHORT_TEXT;
constexpr wchar_t kCaptionWebAddress[] = L"www.tavrin.test";

// The static that holds a message box's text.
constexpr int kIdMessageBoxText = 0xFFFF;

// Controls that work only while the waiting-zone countdown is switched on.
constexpr std::array<int, 7> kCountdownInputs{kIdCountdownMinSpin,  kIdCountdownMinEdit,
                                              kIdCountdownSecSpin,  kIdCountdownSecEdit,
                                              kIdCountdownHint,     kIdCountdownMinLabel,
                                              kIdCountdownSecLabel};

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

// Texts that the German window shows.
namespace text {
constexpr wchar_t kRunning[] = L"l\u00E4uft...";
constexpr wchar_t kClockAtRest[] = L"00:00.00";
constexpr wchar_t kCompletionCaption[] = L"Erfolg!";
constexpr wchar_t kCompletionMessage[] = L"Alle Zeiten genommen. RQZ beendet!";
constexpr wchar_t kCloseCaption[] = L"Beenden best\u00E4tigen";
constexpr wchar_t kCloseQuestion[] = L"Wirklich beenden?";
constexpr wchar_t kCloseQuestionRunning[] =
    L"Wirklich beenden?\nDie laufende Messung kann beim n\u00E4chsten Start fortgesetzt werden.";
constexpr wchar_t kAboutCaption[] = L"Info \u00FCber RQZ Stopwatch";
constexpr wchar_t kRulesCaption[] = L"RQZ Regeln";
}  // namespace text

}  // namespace lapwatch::uitest
