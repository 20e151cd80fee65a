// The operator's hardware: a presenter remote's Page Down takes the time like
// Space when stopwatch.ini lists it, and with precise=1 each segment records
// the time between its two presses.
//
// The driver cannot see the instant at which the program reads its clock for
// a press, but it lies after the program could run with the key-down in its
// queue and before the press's effect shows: that brackets each segment. Each
// later press is posted while the driver holds the program still, as a busy
// machine would, and the program goes on with the key-down before its next
// tick: a program that timed presses by its last tick would record every
// segment short by at least the hold, outside the bracket.

#include <filesystem>
#include <vector>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

constexpr double kHoldMs = 100;
// The program reads a millisecond clock and the driver its own; their readings
// of one interval differ by this much at the most.
constexpr double kClockStepsMs = 2;

struct Press {
    double earliest;  // the program could handle the key-down from here on
    double shown;     // its effect seen on the read-outs
};

bool AddToSettings(TestRun& run, const wchar_t* key, const wchar_t* value) {
    const std::wstring file = (std::filesystem::path(run.folder) / L"stopwatch.ini").wstring();
    return WritePrivateProfileStringW(L"usercontrol", key, value, file.c_str()) != FALSE;
}

// The key-down posted while the program is held; false if it could not be held.
bool PostWhileHeld(TestRun& run, double& released) {
    if (!run.program.Hold()) return false;
    SleepUntil(NowMs() + kHoldMs);
    PressKeyOnFocus(run.window, VK_NEXT);
    released = NowMs();
    return run.program.Release();
}

// The first press starts the intro lap; every later one closes a segment,
// whose read-out then shows its time.
bool PressShows(TestRun& run, int number) {
    if (number == 1) return ControlText(run.window, SegmentAt(1).field) == text::kRunning;
    return Matches(ControlText(run.window, SegmentAt(number - 1).field), pattern::kTimeText);
}

bool TakePress(TestRun& run, int number, Press& press) {
    if (number == 1) {
        press.earliest = PressKeyOnFocus(run.window, VK_NEXT);
    } else {
        SleepUntil(NowMs() + 50.0 * number);  // segments of different lengths
        WaitForATick(run);  // else the press would be a bounce
        if (!run.report.Check(PostWhileHeld(run, press.earliest), L"the program is held and let go on")) return false;
    }
    const bool shown = WaitUntil([&] { return PressShows(run, number); }, timeout::kVisibleEffect, kMeasurePace);
    press.shown = NowMs();
    return run.report.Check(shown, L"Page Down " + std::to_wstring(number) + L" is taken");
}

// The hundredths shown are the recorded milliseconds truncated.
void CheckSegment(TestRun& run, int number, const Press& opening, const Press& closing) {
    const double shortest = closing.earliest - opening.shown - kClockStepsMs;
    const double longest = closing.shown - opening.earliest + kClockStepsMs;
    const std::wstring shown = ControlText(run.window, SegmentAt(number).field);
    const auto hundredths = HundredthsOfTimeText(shown);
    run.report.Check(hundredths && 10.0 * *hundredths > shortest - 10.0 && 10.0 * *hundredths <= longest,
                     L"segment " + std::to_wstring(number) + L" records the time between its presses",
                     L"shows " + shown + L" for between " + std::to_wstring(shortest) + L" and " +
                         std::to_wstring(longest) + L" ms");
}

// Twelve presses, each segment checked as it closes; the last answers the completion message.
bool TakeTrial(TestRun& run) {
    std::vector<Press> presses(kPressesOfATrial);
    for (int number = 1; number <= kPressesOfATrial; ++number) {
        if (!TakePress(run, number, presses[number - 1])) return false;
        if (number > 1) CheckSegment(run, number - 1, presses[number - 2], presses[number - 1]);
    }
    const HWND box = WaitForMessageBox(run, text::kCompletionCaption, text::kCompletionMessage);
    return box && AnswerMessageBox(run, box, IDOK, L"OK");
}

}  // namespace

void CheckTakeKeyAndPrecisePress(TestRun& run, const std::wstring& exe) {
    if (!run.report.Check(AddToSettings(run, L"precise", L"1") && AddToSettings(run, L"takekeys", L"PageDown"),
                          L"stopwatch.ini names precise=1 and takekeys=PageDown"))
        return;
    if (!StartProgram(run, exe)) return;
    TakeTrial(run);
    CloseProgram(run);
}

}  // namespace lapwatch::uitest
