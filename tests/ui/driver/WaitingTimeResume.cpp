// A waiting time typed after the last press survives the program killed: the
// resumed window shows it in the countdown's fields, though no press followed.

#include <filesystem>

#include "TestRun.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

constexpr int kPressesBeforeTheKill = 3;  // lap 1A runs, with the countdown
constexpr wchar_t kTypedMinutes[] = L"12";
constexpr wchar_t kTypedSeconds[] = L"45";

// The minutes go in as one paste: typed digit by digit during the countdown,
// the first digit alone ("1") is out of range and replaced at the next tick.
// The seconds are typed key by key, each digit a waiting time of its own.
void TypeWaitingTime(TestRun& run) {
    const HWND minutes = GetDlgItem(run.window, kIdCountdownMinEdit);
    SendMessageW(minutes, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kTypedMinutes));
    const HWND seconds = GetDlgItem(run.window, kIdCountdownSecEdit);
    SendMessageW(seconds, EM_SETSEL, 0, -1);
    for (const wchar_t* digit = kTypedSeconds; *digit; ++digit) PostMessageW(seconds, WM_CHAR, *digit, 0);
}

bool ShowsTypedWaitingTime(TestRun& run) {
    return ControlText(run.window, kIdCountdownMinEdit) == kTypedMinutes &&
           ControlText(run.window, kIdCountdownSecEdit) == kTypedSeconds;
}

}  // namespace

void CheckWaitingTimeResumed(TestRun& run, const std::wstring& exe) {
    TrialRecord record;
    if (!StartProgram(run, exe) || !TakePresses(run, record, 1, kPressesBeforeTheKill)) return;
    TypeWaitingTime(run);
    if (!run.report.Check(WaitUntil([&] { return ShowsTypedWaitingTime(run); }, timeout::kVisibleEffect),
                          L"the waiting time 12:45 is typed into fields 1082 and 1084 after the last press"))
        return;
    WaitForATick(run);
    if (!run.report.Check(run.program.Kill(timeout::kProcessEnds), L"program killed hard (TerminateProcess)"))
        return;

    TestRun resumed(run.report, run.build, run.scenario, run.folder);
    const std::wstring error = resumed.program.Start(exe, resumed.folder);
    if (!resumed.report.Check(error.empty(), L"program starts again in the same folder", error)) return;
    HWND box = nullptr;
    WaitUntil([&] { return (box = FindDialogCaptioned(resumed.program.ProcessId(), L"Messung fortsetzen")); },
              timeout::kWindowAppears);
    if (!resumed.report.Check(box != nullptr, L"message box \"Messung fortsetzen\" appears") ||
        !AnswerMessageBox(resumed, box, IDYES, L"Ja") || !FindMainWindow(resumed))
        return;
    resumed.report.ExpectEqual(L"resumed: field 1082 shows the typed minutes", kTypedMinutes,
                               ControlText(resumed.window, kIdCountdownMinEdit));
    resumed.report.ExpectEqual(L"resumed: field 1084 shows the typed seconds", kTypedSeconds,
                               ControlText(resumed.window, kIdCountdownSecEdit));
    CloseProgram(resumed, true);
}

}  // namespace lapwatch::uitest
