/*
 * Starts the program, finds its main window and checks what that window shows before the first
 * press. StartProgram and StartProgramWithReceiver store the window handle in run.window, which
 * the checks then read, so one of them must succeed first. CheckStartup compares the controls with
 * the scenario's settings and the build's control numbers. What may settle late, such as the
 * window, its focus or the receiver's state, is polled with a timeout; the other controls are read
 * once.
 */
#include <vector>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"
#include "gps/GpsState.h"

namespace lapwatch::uitest {

namespace {

struct Control {
    int id;
    std::wstring name;
};

std::wstring Describe(const Control& control) {
    return std::to_wstring(control.id) + L" (" + control.name + L")";
}

// Every read-out that is empty until the first press.
std::vector<Control> ReadoutsEmptyAtStart() {
    std::vector<Control> readouts;
    for (const Segment& segment : kSegments) {
        readouts.push_back({segment.field, segment.name});
    }
    // Deviation and penalty fields are taken from confirmation segments alone; other kinds are
    // skipped.
    for (const Segment& segment : kSegments) {
        if (segment.kind != SegmentKind::Confirmation) continue;
        readouts.push_back({segment.deviationField, L"Abweichung " + std::wstring(segment.name)});
        readouts.push_back({segment.penaltyField, L"Strafpunkte " + std::wstring(segment.name)});
    }
    readouts.insert(readouts.end(), {{kIdDeviationTotal, L"Abw. Sek. Gesamt"},
                                     {kIdPenaltyTotal, L"Strafpunkte Gesamt"},
                                     {kIdAvgSpeedTimed, L"Avg-Speed Zeitl\u00E4ufe"},
                                     {kIdAvgSpeedRoaming, L"Avg-Speed Roaming"},
                                     {kIdTotalTime, L"Gesamtzeit"},
                                     {kIdKeyLockReadout, L"Tastensperre"},
                                     {kIdCountdownReadout, L"Countdown"},
                                     {kIdSecondsToTarget, L"Sekunden bis Setzzeit"}});
    return readouts;
}

void ExpectState(Report& report, const std::wstring& what, bool expected, State actual,
                 const wchar_t* yes, const wchar_t* no) {
    // The expected state picks the wording of the check: with expected false, the Korrektur button
    // is reported as "button 1099 (Korrektur) is disabled". The detail names the state actually
    // found.
    report.Check(actual == StateOf(expected), what + L" " + (expected ? yes : no),
                 L"it is " + Describe(actual, yes, no));
}

void CheckReadouts(TestRun& run) {
    run.report.ExpectEqual(L"clock 1076 shows", text::kClockAtRest,
                           ControlText(run.window, kIdClock));
    for (const Control& readout : ReadoutsEmptyAtStart()) {
        run.report.ExpectEqual(L"read-out " + Describe(readout) + L" is empty", L"",
                               ControlText(run.window, readout.id));
    }
}

void CheckFocusAndButtons(TestRun& run) {
    int focused = 0;
    // Focus may arrive after the window is visible, hence the wait. The assignment inside the
    // condition keeps the last control read for the failure text.
    WaitUntil([&] { return (focused = FocusedControl(run.window)) == kIdStart; },
              timeout::kVisibleEffect);
    run.report.Check(focused == kIdStart, L"keyboard focus is on button 1001",
                     L"it is on control " + std::to_wstring(focused));
    ExpectState(run.report, L"button 1099 (Korrektur) is", false,
                ControlEnabled(run.window, kIdCorrection), L"enabled", L"disabled");
}

// The check boxes show the options of stopwatch.ini, the spin fields its waiting time.
void CheckOptions(TestRun& run) {
    // The first three states are fixed because SettingsBefore writes the same sound, logging and
    // key lock values for both scenarios; sound_on=5 must show as checked. The last two follow the
    // scenario, and the number of the seconds bar's check box comes from the build.
    const std::vector<std::pair<Control, bool>> boxes{
        {{kIdLogging, L"Daten loggen"}, true},
        {{kIdSound, L"Stoppuhr-Ton"}, true},
        {{kIdKeyLock, L"Tastensperre"}, false},
        {{kIdCountdown, L"Countdown (Wartezone)"}, run.scenario.countdown},
        {{run.build.secondsBarCheck, L"Sekundenleiste"}, run.scenario.secondsBar},
    };
    for (const auto& [box, checked] : boxes) {
        ExpectState(run.report, L"check box " + Describe(box) + L" is", checked,
                    ControlChecked(run.window, box.id), L"checked", L"clear");
    }
    // The ini asks for 16 minutes and 60 seconds, both out of range, so the fields must already
    // show the corrected 13 and 0 here, before anything is written back.
    run.report.ExpectEqual(L"waiting-time minutes 1082 show", kShownCountdownMinutes,
                           ControlText(run.window, kIdCountdownMinEdit));
    run.report.ExpectEqual(L"waiting-time seconds 1084 show", kShownCountdownSeconds,
                           ControlText(run.window, kIdCountdownSecEdit));
}

void CheckCountdownAndSecondsBar(TestRun& run) {
    // One switch decides all of these: with the countdown off, the read-out and the group box must
    // be hidden, while the input controls must be disabled.
    const bool countdown = run.scenario.countdown;
    ExpectState(run.report, L"countdown read-out 1078 is", countdown,
                ControlVisible(run.window, kIdCountdownReadout), L"shown", L"hidden");
    ExpectState(run.report, L"countdown group box 1097 is", countdown,
                ControlVisible(run.window, kIdCountdownGroup), L"shown", L"hidden");
    for (int input : kCountdownInputs) {
        ExpectState(run.report, L"countdown control " + std::to_wstring(input) + L" is", countdown,
                    ControlEnabled(run.window, input), L"enabled", L"disabled");
    }
    ExpectState(run.report, L"seconds bar " + std::to_wstring(run.build.secondsBar) + L" is",
                run.scenario.secondsBar, ControlVisible(run.window, run.build.secondsBar), L"shown",
                L"hidden");
}

}  // namespace

// The bar keeps the border that its template gives it.
void CheckSecondsBarFrame(TestRun& run) {
    const HWND bar = GetDlgItem(run.window, run.build.secondsBar);
    // Both rectangles start at zero, so if the bar is not found and the calls fail, the
    // differences are 0 and the check fails.
    RECT window{};
    RECT client{};
    GetWindowRect(bar, &window);
    GetClientRect(bar, &client);
    // The client rectangle starts at 0,0, so its right and bottom are already sizes, while the
    // window rectangle is in screen coordinates and must be subtracted. A bar from 100 to 400 with
    // a client width of 298 has 300 - 298 = 2 pixels of frame.
    const LONG frameWidth = (window.right - window.left) - client.right;
    const LONG frameHeight = (window.bottom - window.top) - client.bottom;
    run.report.Check(frameWidth > 0 && frameHeight > 0,
                     L"seconds bar " + std::to_wstring(run.build.secondsBar) +
                         L" has a frame around its client area",
                     L"window and client area differ by " + std::to_wstring(frameWidth) + L" x " +
                         std::to_wstring(frameHeight) + L" pixels");
}

// The window is searched for only if the start succeeded. The caption must then equal the build's
// exactly, so a run with a receiver, whose caption carries more text, uses
// StartProgramWithReceiver instead.
bool StartProgram(TestRun& run, const std::wstring& exe) {
    const std::wstring error = run.program.Start(exe, run.folder);
    return run.report.Check(error.empty(), L"program starts", error) && FindMainWindow(run);
}

bool FindMainWindow(TestRun& run) {
    WaitUntil(
        [&] {
            // Searched anew in each poll, by process and by the start of the caption, so a dialog
            // of another running copy is not taken. The wait also stops when the program has
            // ended, which saves sitting out the timeout.
            run.window = FindDialog(run.program.ProcessId(), CaptionStartsWith(kCaptionStart));
            return (run.window && IsWindowVisible(run.window)) || !run.program.Running();
        },
        timeout::kWindowAppears);
    // The wait can end because the program ended or time ran out, so the window is tested again
    // before it is used.
    if (!run.report.Check(
            run.window && IsWindowVisible(run.window), L"main window appears",
            L"no visible dialog captioned \"" + std::wstring(kCaptionStart) + L"...\"")) {
        return false;
    }
    // A wrong caption is reported but does not stop the run, as the window itself was found.
    run.report.ExpectEqual(L"caption of the main window", MainCaption(run.build),
                           Caption(run.window));
    return true;
}

// A receiver linked but not sending yet: the port is waited for, then said
// silent; never a state it is not in.
bool IsLinkedReceiverText(const std::wstring& text, int port) {
    // The whole text must match, port number included: a caption naming COM8 is refused when port
    // is 7.
    return text == Widen(GpsStateText({GpsStateKind::Opening, port})) ||
           text == Widen(GpsStateText({GpsStateKind::Silent, port}));
}

// With a receiver set, the main window's caption carries its state after an
// en dash from the first showing on.
bool StartProgramWithReceiver(TestRun& run, const std::wstring& exe, int port) {
    const std::wstring error = run.program.Start(exe, run.folder);
    if (!run.report.Check(error.empty(), L"program starts", error)) return false;
    const std::wstring prefix = MainCaption(run.build) + L" \u2013 ";
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix; what follows it must be the state and nothing more. The lambda reads run.window at
    // each call and so uses the handle the poll has just stored.
    const auto saysLinked = [&] {
        const std::wstring caption = Caption(run.window);
        return caption.rfind(prefix, 0) == 0 && IsLinkedReceiverText(caption.substr(prefix.size()), port);
    };
    WaitUntil(
        [&] {
            run.window = FindDialog(run.program.ProcessId(), CaptionStartsWith(kCaptionStart));
            // The handle and its visibility are tested first, so the caption is read only from a
            // window that is there.
            return (run.window && IsWindowVisible(run.window) && saysLinked()) || !run.program.Running();
        },
        timeout::kWindowAppears);
    if (!run.report.Check(run.window && IsWindowVisible(run.window), L"main window appears")) return false;
    // The caption is read afresh here. A change from waiting to silent since the last poll does no
    // harm, as both are accepted.
    return run.report.Check(saysLinked(), L"the caption says the receiver's port is waited for or silent",
                            L"it reads \"" + Caption(run.window) + L"\"");
}

bool CaptionSays(TestRun& run, const std::wstring& state, const std::wstring& when, double timeoutMs) {
    std::wstring caption;
    // Text after the state is allowed, so pass enough of the state to tell it from others that
    // begin alike. The last caption read is kept for the failure message.
    const bool says =
        WaitUntil([&] { return (caption = Caption(run.window)).find(L" \x2013 " + state) != std::wstring::npos; },
                  timeoutMs);
    return run.report.Check(says, L"the caption says \"" + state + L"\" " + when, L"it reads \"" + caption + L"\"");
}

// Needs a window found in a start where no press has been made, since the read-outs must still be
// empty. Each step reports for itself and none stops the next, so one run shows every deviation.
void CheckStartup(TestRun& run) {
    CheckReadouts(run);
    CheckFocusAndButtons(run);
    CheckOptions(run);
    CheckCountdownAndSecondsBar(run);
    CheckSecondsBarFrame(run);
}

}  // namespace lapwatch::uitest
