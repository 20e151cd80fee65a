// The operator's hardware: a presenter remote's Page Down takes the time like
// Space when stopwatch.ini lists it, and with precise=1 each segment records
// the time between its two presses.
//
// The driver cannot see the instant at which the program reads its clock for
// a press, but it lies after the key-down was posted and before the press's
// effect shows: looked for every millisecond, that brackets each segment.
// Each press comes a few milliseconds after a tick, so that a program that
// timed presses by its last tick would record every segment short by that
// much, and fall a hundredth below the bracket in many of the trial's eleven.

#include <filesystem>
#include <vector>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

constexpr double kPressAfterTickMs = 6;
// The program reads a millisecond clock and the driver its own; their readings
// of one interval differ by this much at the most.
constexpr double kClockStepsMs = 2;

struct Press {
    double posted;  // the key-down posted
    double shown;   // its effect seen on the read-outs
};

bool AddToSettings(TestRun& run, const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    const std::wstring file = (std::filesystem::path(run.folder) / L"stopwatch.ini").wstring();
    return WritePrivateProfileStringW(section, key, value, file.c_str()) != FALSE;
}

// With hundredths on, every tick changes the clock read-out; the window
// system's copy of it is read, which the program does not see.
void WaitForTickSeen(TestRun& run) {
    const std::wstring before = ServerText(run.window, kIdClock);
    WaitUntil([&] { return ServerText(run.window, kIdClock) != before; }, timeout::kVisibleEffect, kMeasurePace);
}

// The first press starts the intro lap; every later one closes a segment,
// whose read-out then shows its time.
bool PressShows(TestRun& run, int number) {
    if (number == 1) return ControlText(run.window, SegmentAt(1).field) == text::kRunning;
    return Matches(ControlText(run.window, SegmentAt(number - 1).field), pattern::kTimeText);
}

bool TakePress(TestRun& run, int number, Press& press) {
    if (number > 1) {
        SleepUntil(NowMs() + 50.0 * number);  // segments of different lengths
        WaitForTickSeen(run);
        SleepUntil(NowMs() + kPressAfterTickMs);
    }
    press.posted = PressKeyOnFocus(run.window, VK_NEXT);
    const bool shown = WaitUntil([&] { return PressShows(run, number); }, timeout::kVisibleEffect, kMeasurePace);
    press.shown = NowMs();
    return run.report.Check(shown, L"Page Down " + std::to_wstring(number) + L" is taken");
}

// The hundredths shown are the recorded milliseconds truncated.
void CheckSegment(TestRun& run, int number, const Press& opening, const Press& closing) {
    const double shortest = closing.posted - opening.shown - kClockStepsMs;
    const double longest = closing.shown - opening.posted + kClockStepsMs;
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
    if (!run.report.Check(AddToSettings(run, L"usercontrol", L"precise", L"1") &&
                              AddToSettings(run, L"usercontrol", L"takekeys", L"PageDown") &&
                              AddToSettings(run, L"init", L"hundredth", L"1"),
                          L"stopwatch.ini names precise=1, takekeys=PageDown and hundredth=1"))
        return;
    if (!StartProgram(run, exe)) return;
    TakeTrial(run);
    CloseProgram(run);
}

}  // namespace lapwatch::uitest
