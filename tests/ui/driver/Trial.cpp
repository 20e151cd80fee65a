#include <cstdio>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace uitest {

namespace {

// A trial is twelve presses of take-time. They alternate between a click on
// button 1001 and the Space key sent to the focused control, so that both ways
// of taking a time are exercised.
enum class Way { Click, SpaceKey };

Way wayOf(int press) { return press % 2 == 1 ? Way::Click : Way::SpaceKey; }

void takeTime(TestRun& run, Way way) {
    if (way == Way::Click) {
        clickButton(run.window, id::kStart);
    } else {
        pressKeyOnFocus(run.window, VK_SPACE);
    }
}

// How long each segment runs, at least, before the press that closes it, in
// tenths of the clock: laps of different lengths give deviations of both signs
// and penalties other than 0.0. Only the clock read-out is waited for, so a
// slow machine makes laps longer but never makes a check fail.
constexpr int kSegmentTenths[11]{1, 3, 1, 5, 3, 1, 2, 4, 1, 2, 1};

// Until the first tick of a segment the clock still shows the end of the one
// before; clockWhenStarted, read once the segment had started, tells them apart.
void letSegmentRun(TestRun& run, int number, const std::wstring& clockWhenStarted) {
    const int wanted = kSegmentTenths[number - 1] * 10;
    waitUntil(
        [&] {
            const std::wstring clock = controlText(run.window, id::kClock);
            const auto shown = hundredthsOfTimeText(clock);
            return clock != clockWhenStarted && shown && *shown >= wanted;
        },
        timeout::kVisibleEffect);
}

std::wstring describe(int press) {
    return L"press " + std::to_wstring(press) +
           (wayOf(press) == Way::Click ? L" (click on 1001)" : L" (Space key)");
}

std::wstring describe(const Segment& segment) {
    return std::wstring(segment.name) + L" " + std::to_wstring(segment.field);
}

std::string headerTimeNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%d , %02d:%02d", now.wDay, now.wMonth, now.wYear,
                  now.wHour, now.wMinute);
    return text;
}

std::wstring waitForText(TestRun& run, int controlId, const std::function<bool(const std::wstring&)>& wanted) {
    std::wstring shown;
    waitUntil([&] { return wanted(shown = controlText(run.window, controlId)); },
              timeout::kVisibleEffect);
    return shown;
}

// Press k (1 to 11) starts segment k, whose field then shows "läuft...".
bool expectSegmentStarted(TestRun& run, int press) {
    const Segment& started = segment(press);
    const std::wstring shown =
        waitForText(run, started.field, [](const std::wstring& text) { return text == text::kRunning; });
    return run.report.expectEqual(describe(press) + L": " + describe(started) + L" shows",
                                  text::kRunning, shown);
}

// ... and closes segment k - 1, whose field then shows its time.
void expectSegmentClosed(TestRun& run, int press) {
    if (press < 2) return;
    const Segment& closed = segment(press - 1);
    run.report.expectMatch(describe(press) + L": " + describe(closed) + L" shows a time",
                           pattern::kTimeText, controlText(run.window, closed.field));
}

// What the clock tick shows while a segment runs, checked once it has ticked.
void checkClockRuns(TestRun& run) {
    const std::wstring clock = waitForText(
        run, id::kClock, [](const std::wstring& text) { return text != text::kClockAtRest; });
    run.report.expectMatch(L"intro lap running: clock 1076 counts in tenths", pattern::kClockTenths, clock);
    const std::wstring total = waitForText(run, id::kTotalTime, [](const std::wstring& text) {
        return matches(text, pattern::kTotalTime);
    });
    run.report.expectMatch(L"intro lap running: total time 1061", pattern::kTotalTime, total);
    run.report.check(!controlEnabled(run.window, id::kCorrection),
                     L"intro lap running: button 1099 (Korrektur) stays disabled");
    run.report.expectEqual(L"intro lap running: key-lock read-out 1075 (lock off)", L"",
                           controlText(run.window, id::kKeyLockReadout));
}

void checkCorrectionEnabled(TestRun& run) {
    run.report.check(
        waitUntil([&] { return controlEnabled(run.window, id::kCorrection); }, timeout::kVisibleEffect),
        L"set time 1 running: button 1099 (Korrektur) becomes enabled");
}

void checkCountdownReadout(TestRun& run) {
    if (run.scenario.countdown) {
        const std::wstring shown = waitForText(run, id::kCountdownReadout, [](const std::wstring& text) {
            return matches(text, pattern::kCountdown);
        });
        run.report.expectMatch(L"set time 1 running: countdown 1078 counts down the waiting time",
                               pattern::kCountdown, shown);
    } else {
        run.report.expectEqual(L"set time 1 running: countdown 1078 (switched off)", L"",
                               controlText(run.window, id::kCountdownReadout));
    }
}

void checkSecondsToTarget(TestRun& run) {
    const std::wstring shown = waitForText(run, id::kSecondsToTarget, [](const std::wstring& text) {
        return matches(text, pattern::kSecondsToTarget);
    });
    run.report.expectMatch(L"lap 1A running: seconds to set time 1088", pattern::kSecondsToTarget, shown);
}

void checkNoSecondsToTarget(TestRun& run) {
    const std::wstring shown =
        waitForText(run, id::kSecondsToTarget, [](const std::wstring& text) { return text.empty(); });
    run.report.expectEqual(L"fuel laps running: seconds to set time 1088", L"", shown);
}

struct AidCheck {
    int afterPress;
    void (*check)(TestRun&);
};

constexpr AidCheck kAidChecks[]{
    {1, checkClockRuns},
    {2, checkCorrectionEnabled},
    {2, checkCountdownReadout},
    {3, checkSecondsToTarget},
    {6, checkNoSecondsToTarget},
};

void checkAidsAfter(TestRun& run, int press) {
    for (const AidCheck& aid : kAidChecks) {
        if (aid.afterPress == press) aid.check(run);
    }
}

bool completeTrial(TestRun& run) {
    HWND box = waitForMessageBox(run, text::kCompletionCaption, text::kCompletionMessage);
    if (!box) return false;
    run.report.expectEqual(L"clock 1076 behind the completion message", text::kClockAtRest,
                           controlText(run.window, id::kClock));
    return answerMessageBox(run, box, IDOK, L"OK");
}

void recordReadouts(TestRun& run, TrialRecord& record) {
    for (const Segment& segment : kSegments) {
        for (int field : {segment.field, segment.deviationField, segment.penaltyField}) {
            if (field) record.shown[field] = controlText(run.window, field);
        }
    }
    for (int field : {id::kDeviationTotal, id::kPenaltyTotal, id::kAvgSpeedTimed,
                      id::kAvgSpeedRoaming, id::kTotalTime}) {
        record.shown[field] = controlText(run.window, field);
    }
}

}  // namespace

bool runTrial(TestRun& run, TrialRecord& record) {
    constexpr int kPresses = 12;
    std::wstring clockWhenStarted;
    for (int press = 1; press < kPresses; ++press) {
        if (press == 1) record.headerTimeBefore = headerTimeNow();
        if (press > 1) letSegmentRun(run, press - 1, clockWhenStarted);
        takeTime(run, wayOf(press));
        if (!expectSegmentStarted(run, press)) return false;
        clockWhenStarted = controlText(run.window, id::kClock);
        if (press == 1) record.headerTimeAfter = headerTimeNow();
        expectSegmentClosed(run, press);
        checkAidsAfter(run, press);
    }
    letSegmentRun(run, kPresses - 1, clockWhenStarted);
    takeTime(run, wayOf(kPresses));
    if (!completeTrial(run)) return false;
    recordReadouts(run, record);
    return true;
}

}  // namespace uitest
