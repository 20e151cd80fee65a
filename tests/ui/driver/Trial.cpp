#include <cstdio>
#include <functional>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

// A trial is twelve presses of take-time. They alternate between a click on
// button 1001 and the Space key sent to the focused control, so that both ways
// of taking a time are exercised.
enum class Way { Click, SpaceKey };

Way WayOf(int press) { return press % 2 == 1 ? Way::Click : Way::SpaceKey; }

void TakeTime(TestRun& run, Way way) {
    if (way == Way::Click) {
        ClickButton(run.window, kIdStart);
    } else {
        PressKeyOnFocus(run.window, VK_SPACE);
    }
}

// How long each segment runs, at least, before the press that closes it, in
// tenths of the clock: laps of different lengths give deviations of both signs
// and penalties other than 0.0. Only the clock read-out is waited for, so a
// slow machine makes laps longer but never makes a check fail.
constexpr int kSegmentTenths[11]{1, 3, 1, 5, 3, 1, 2, 4, 1, 2, 1};

// Until the first tick of a segment the clock still shows the end of the one
// before; clockWhenStarted, read once the segment had started, tells them apart.
void LetSegmentRun(TestRun& run, int number, const std::wstring& clockWhenStarted) {
    const int wanted = kSegmentTenths[number - 1] * 10;
    WaitUntil(
        [&] {
            const std::wstring clock = ControlText(run.window, kIdClock);
            const auto shown = HundredthsOfTimeText(clock);
            return clock != clockWhenStarted && shown && *shown >= wanted;
        },
        timeout::kVisibleEffect);
}

std::wstring Describe(int press) {
    return L"press " + std::to_wstring(press) +
           (WayOf(press) == Way::Click ? L" (click on 1001)" : L" (Space key)");
}

std::wstring Describe(const Segment& segment) {
    return std::wstring(segment.name) + L" " + std::to_wstring(segment.field);
}

std::string HeaderTimeNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%d , %02d:%02d", now.wDay, now.wMonth, now.wYear,
                  now.wHour, now.wMinute);
    return text;
}

std::wstring WaitForText(TestRun& run, int controlId,
                         const std::function<bool(const std::wstring&)>& wanted) {
    std::wstring shown;
    WaitUntil([&] { return wanted(shown = ControlText(run.window, controlId)); },
              timeout::kVisibleEffect);
    return shown;
}

// Press k (1 to 11) starts segment k, whose field then shows "läuft...".
bool ExpectSegmentStarted(TestRun& run, int press) {
    const Segment& started = SegmentAt(press);
    const std::wstring shown = WaitForText(
        run, started.field, [](const std::wstring& text) { return text == text::kRunning; });
    return run.report.ExpectEqual(Describe(press) + L": " + Describe(started) + L" shows",
                                  text::kRunning, shown);
}

// ... and closes segment k - 1, whose field then shows its time.
void ExpectSegmentClosed(TestRun& run, int press) {
    if (press < 2) return;
    const Segment& closed = SegmentAt(press - 1);
    run.report.ExpectMatch(Describe(press) + L": " + Describe(closed) + L" shows a time",
                           pattern::kTimeText, ControlText(run.window, closed.field));
}

// What the clock tick shows while a segment runs, checked once it has ticked.
void CheckClockRuns(TestRun& run) {
    const std::wstring clock = WaitForText(
        run, kIdClock, [](const std::wstring& text) { return text != text::kClockAtRest; });
    run.report.ExpectMatch(L"intro lap running: clock 1076 counts in tenths", pattern::kClockTenths,
                           clock);
    const std::wstring total = WaitForText(run, kIdTotalTime, [](const std::wstring& text) {
        return Matches(text, pattern::kTotalTime);
    });
    run.report.ExpectMatch(L"intro lap running: total time 1061", pattern::kTotalTime, total);
    run.report.Check(ControlEnabled(run.window, kIdCorrection) == State::No,
                     L"intro lap running: button 1099 (Korrektur) stays disabled");
    run.report.ExpectEqual(L"intro lap running: key-lock read-out 1075 (lock off)", L"",
                           ControlText(run.window, kIdKeyLockReadout));
}

void CheckCorrectionEnabled(TestRun& run) {
    run.report.Check(WaitUntil([&] { return ControlEnabled(run.window, kIdCorrection) == State::Yes; },
                               timeout::kVisibleEffect),
                     L"set time 1 running: button 1099 (Korrektur) becomes enabled");
}

void CheckCountdownReadout(TestRun& run) {
    if (run.scenario.countdown) {
        const std::wstring shown = WaitForText(
            run, kIdCountdownReadout,
            [](const std::wstring& text) { return Matches(text, pattern::kCountdown); });
        run.report.ExpectMatch(L"set time 1 running: countdown 1078 counts down the waiting time",
                               pattern::kCountdown, shown);
    } else {
        run.report.ExpectEqual(L"set time 1 running: countdown 1078 (switched off)", L"",
                               ControlText(run.window, kIdCountdownReadout));
    }
}

void CheckSecondsToTarget(TestRun& run) {
    const std::wstring shown = WaitForText(run, kIdSecondsToTarget, [](const std::wstring& text) {
        return Matches(text, pattern::kSecondsToTarget);
    });
    run.report.ExpectMatch(L"lap 1A running: seconds to set time 1088", pattern::kSecondsToTarget,
                           shown);
}

void CheckNoSecondsToTarget(TestRun& run) {
    const std::wstring shown = WaitForText(run, kIdSecondsToTarget,
                                           [](const std::wstring& text) { return text.empty(); });
    run.report.ExpectEqual(L"fuel laps running: seconds to set time 1088", L"", shown);
}

struct AidCheck {
    int afterPress;
    void (*verify)(TestRun&);
};

constexpr AidCheck kAidChecks[]{
    {1, CheckClockRuns},       {2, CheckCorrectionEnabled}, {2, CheckCountdownReadout},
    {3, CheckSecondsToTarget}, {6, CheckNoSecondsToTarget},
};

void CheckAidsAfter(TestRun& run, int press) {
    for (const AidCheck& aid : kAidChecks) {
        if (aid.afterPress == press) aid.verify(run);
    }
}

bool CompleteTrial(TestRun& run) {
    HWND box = WaitForMessageBox(run, text::kCompletionCaption, text::kCompletionMessage);
    if (!box) return false;
    run.report.ExpectEqual(L"clock 1076 behind the completion message", text::kClockAtRest,
                           ControlText(run.window, kIdClock));
    return AnswerMessageBox(run, box, IDOK, L"OK");
}

void RecordReadouts(TestRun& run, TrialRecord& record) {
    for (const Segment& segment : kSegments) {
        for (int field : {segment.field, segment.deviationField, segment.penaltyField}) {
            if (field) record.shown[field] = ControlText(run.window, field);
        }
    }
    for (int field : {kIdDeviationTotal, kIdPenaltyTotal, kIdAvgSpeedTimed,
                      kIdAvgSpeedRoaming, kIdTotalTime}) {
        record.shown[field] = ControlText(run.window, field);
    }
}

}  // namespace

bool TakePresses(TestRun& run, TrialRecord& record, int first, int last) {
    std::wstring clockWhenStarted;
    for (int press = first; press <= last; ++press) {
        if (press == 1) record.headerTimeBefore = HeaderTimeNow();
        if (press > 1) LetSegmentRun(run, press - 1, clockWhenStarted);
        TakeTime(run, WayOf(press));
        if (press == kPressesOfATrial) {
            if (!CompleteTrial(run)) return false;
            RecordReadouts(run, record);
            return true;
        }
        if (!ExpectSegmentStarted(run, press)) return false;
        clockWhenStarted = ControlText(run.window, kIdClock);
        if (press == 1) record.headerTimeAfter = HeaderTimeNow();
        ExpectSegmentClosed(run, press);
        CheckAidsAfter(run, press);
    }
    return true;
}

void WaitForATick(TestRun& run) {
    const std::wstring before = ControlText(run.window, kIdClock);
    WaitUntil([&] { return ControlText(run.window, kIdClock) != before; }, timeout::kVisibleEffect);
}

bool RunTrial(TestRun& run, TrialRecord& record) { return TakePresses(run, record, 1, kPressesOfATrial); }

}  // namespace lapwatch::uitest
