#include <vector>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace uitest {

namespace {

struct Control {
    int id;
    std::wstring name;
};

std::wstring describe(const Control& control) {
    return std::to_wstring(control.id) + L" (" + control.name + L")";
}

// Every read-out that is empty until the first press.
std::vector<Control> readoutsEmptyAtStart() {
    std::vector<Control> readouts;
    for (const Segment& segment : kSegments) {
        readouts.push_back({segment.field, segment.name});
    }
    for (const Segment& segment : kSegments) {
        if (segment.kind != SegmentKind::Confirmation) continue;
        readouts.push_back({segment.deviationField, L"Abweichung " + std::wstring(segment.name)});
        readouts.push_back({segment.penaltyField, L"Strafpunkte " + std::wstring(segment.name)});
    }
    readouts.insert(readouts.end(), {{id::kDeviationTotal, L"Abw. Sek. Gesamt"},
                                     {id::kPenaltyTotal, L"Strafpunkte Gesamt"},
                                     {id::kAvgSpeedTimed, L"Avg-Speed Zeitl\u00E4ufe"},
                                     {id::kAvgSpeedRoaming, L"Avg-Speed Roaming"},
                                     {id::kTotalTime, L"Gesamtzeit"},
                                     {id::kKeyLockReadout, L"Tastensperre"},
                                     {id::kCountdownReadout, L"Countdown"},
                                     {id::kSecondsToTarget, L"Sekunden bis Setzzeit"}});
    return readouts;
}

void expectState(Report& report, const std::wstring& what, bool expected, bool actual,
                 const wchar_t* yes, const wchar_t* no) {
    report.check(expected == actual, what + L" " + (expected ? yes : no),
                 std::wstring(L"it is ") + (actual ? yes : no));
}

void checkReadouts(TestRun& run) {
    run.report.expectEqual(L"clock 1076 shows", text::kClockAtRest, controlText(run.window, id::kClock));
    for (const Control& readout : readoutsEmptyAtStart()) {
        run.report.expectEqual(L"read-out " + describe(readout) + L" is empty", L"",
                               controlText(run.window, readout.id));
    }
}

void checkFocusAndButtons(TestRun& run) {
    int focused = 0;
    waitUntil([&] { return (focused = focusedControl(run.window)) == id::kStart; },
              timeout::kVisibleEffect);
    run.report.expectEqual(L"keyboard focus is on control", std::to_wstring(id::kStart),
                           std::to_wstring(focused));
    expectState(run.report, L"button 1099 (Korrektur) is", false,
                controlEnabled(run.window, id::kCorrection), L"enabled", L"disabled");
}

// The check boxes show the options of stopwatch.ini, the spin fields its waiting time.
void checkOptions(TestRun& run) {
    const std::vector<std::pair<Control, bool>> boxes{
        {{id::kLogging, L"Daten loggen"}, true},
        {{id::kSound, L"Stoppuhr-Ton"}, true},
        {{id::kKeyLock, L"Tastensperre"}, false},
        {{id::kCountdown, L"Countdown (Wartezone)"}, run.scenario.countdown},
        {{run.build.secondsBarCheck, L"Sekundenleiste"}, run.scenario.secondsBar},
    };
    for (const auto& [box, checked] : boxes) {
        expectState(run.report, L"check box " + describe(box) + L" is", checked,
                    controlChecked(run.window, box.id), L"checked", L"clear");
    }
    run.report.expectEqual(L"waiting-time minutes 1082 show", kShownCountdownMinutes,
                           controlText(run.window, id::kCountdownMinEdit));
    run.report.expectEqual(L"waiting-time seconds 1084 show", kShownCountdownSeconds,
                           controlText(run.window, id::kCountdownSecEdit));
}

void checkCountdownAndSecondsBar(TestRun& run) {
    const bool countdown = run.scenario.countdown;
    expectState(run.report, L"countdown read-out 1078 is", countdown,
                controlVisible(run.window, id::kCountdownReadout), L"shown", L"hidden");
    expectState(run.report, L"countdown group box 1097 is", countdown,
                controlVisible(run.window, id::kCountdownGroup), L"shown", L"hidden");
    for (int input : kCountdownInputs) {
        expectState(run.report, L"countdown control " + std::to_wstring(input) + L" is", countdown,
                    controlEnabled(run.window, input), L"enabled", L"disabled");
    }
    expectState(run.report, L"seconds bar " + std::to_wstring(run.build.secondsBar) + L" is",
                run.scenario.secondsBar, controlVisible(run.window, run.build.secondsBar),
                L"shown", L"hidden");
}

}  // namespace

bool findMainWindow(TestRun& run) {
    const auto ourCaption = [](const std::wstring& text) { return text.rfind(kCaptionStart, 0) == 0; };
    waitUntil(
        [&] {
            run.window = findDialog(run.program.processId(), ourCaption);
            return (run.window && IsWindowVisible(run.window)) || !run.program.running();
        },
        timeout::kWindowAppears);
    if (!run.report.check(run.window && IsWindowVisible(run.window),
                          L"main window appears", L"no visible dialog captioned \"" +
                                                      std::wstring(kCaptionStart) + L"...\"")) {
        return false;
    }
    run.report.expectEqual(L"caption of the main window", mainCaption(run.build), caption(run.window));
    return true;
}

void checkStartup(TestRun& run) {
    checkReadouts(run);
    checkFocusAndButtons(run);
    checkOptions(run);
    checkCountdownAndSecondsBar(run);
}

}  // namespace uitest
