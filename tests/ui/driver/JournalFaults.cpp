// The session journal seen from the window: a journal that cannot be written
// is said in the caption and leaves nothing to resume after a kill; a program
// closed mid-session keeps its journal, and the resume question takes a
// reflex Space as Yes.
//
// A folder in the place of stopwatch.session makes the journal unwritable for
// every user; a read-only file would not stop root, under whom Wine often runs.

#include <filesystem>
#include <map>

#include "JournalFaults.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kResumeCaption[] = L"Messung fortsetzen";
constexpr wchar_t kJournalWarning[] =
    L" \u2013 Messung l\u00E4uft ohne Absturzschutz: \"stopwatch.session\" kann nicht geschrieben werden!";
constexpr int kPressesBeforeTheEnd = 3;
// Segment 3 runs, as the window labels it.
constexpr wchar_t kRunningQuestion[] = L"(Best\u00E4tigungsrunde 1 (1A) l\u00E4uft)";

bool StartAgain(TestRun& run, const std::wstring& exe) {
    const std::wstring error = run.program.Start(exe, run.folder);
    return run.report.Check(error.empty(), L"program starts again in the same folder", error);
}

}  // namespace

void CheckJournalWarningInCaption(TestRun& run, const std::wstring& exe) {
    if (!StartProgram(run, exe)) return;
    // Made after the start: a folder there at the start is no journal, and is set aside.
    std::error_code error;
    fs::create_directory(fs::path(run.folder) / L"stopwatch.session", error);
    if (!run.report.Check(!error, L"a folder stands in the place of stopwatch.session", Widen(error.message())))
        return;
    TrialRecord record;
    if (!TakePresses(run, record, 1, kPressesBeforeTheEnd)) return;
    const std::wstring expected = MainCaption(run.build) + kJournalWarning;
    std::wstring caption;
    const bool says = WaitUntil([&] { return (caption = Caption(run.window)) == expected; }, timeout::kVisibleEffect);
    run.report.Check(says, L"journal unwritable, session running: the caption says so after an en dash",
                     L"caption \"" + caption + L"\"");
    if (!run.report.Check(run.program.Kill(timeout::kProcessEnds), L"program killed hard (TerminateProcess)"))
        return;
    TestRun again(run.report, run.build, run.scenario, run.folder);
    if (!StartAgain(again, exe)) return;
    const HWND box = BoxBeforeTheMainWindow(again);
    const std::wstring boxCaption = box ? Caption(box) : std::wstring();
    run.report.Check(boxCaption != kResumeCaption, L"after the kill: no resume question is offered",
                     L"the box \"" + boxCaption + L"\" says \"" + ControlText(box, kIdMessageBoxText) + L"\"");
    if (box) AnswerMessageBox(again, box, boxCaption == kResumeCaption ? IDNO : IDOK, L"the box's answer");
    if (!FindMainWindow(again)) return;
    run.report.ExpectEqual(L"after the kill: segment 1 is empty", L"", ControlText(again.window, SegmentAt(1).field));
    CloseProgram(again);
}

void CheckCloseMidSessionAndResumeWithSpace(TestRun& run, const std::wstring& exe) {
    if (!StartProgram(run, exe)) return;
    TrialRecord record;
    if (!TakePresses(run, record, 1, kPressesBeforeTheEnd)) return;
    std::map<int, std::wstring> closedBefore;
    for (int number = 1; number < kPressesBeforeTheEnd; ++number)
        closedBefore[SegmentAt(number).field] = ControlText(run.window, SegmentAt(number).field);
    if (!CloseProgram(run, true)) return;
    run.report.Check(fs::is_regular_file(fs::path(run.folder) / L"stopwatch.session"),
                     L"closed mid-session: stopwatch.session is kept for the next start");
    TestRun again(run.report, run.build, run.scenario, run.folder);
    if (!StartAgain(again, exe)) return;
    const HWND box = BoxBeforeTheMainWindow(again);
    const std::wstring boxCaption = box ? Caption(box) : std::wstring();
    if (!run.report.Check(boxCaption == kResumeCaption, L"message box \"Messung fortsetzen\" appears",
                          box ? L"the box \"" + boxCaption + L"\" came"
                              : again.program.Running() ? L"no box came" : L"the program ended"))
        return;
    const std::wstring question = ControlText(box, kIdMessageBoxText);
    run.report.Check(question.find(kRunningQuestion) != std::wstring::npos,
                     L"the question names the running lap as the window does", question);
    PressKeyOnFocus(box, VK_SPACE);
    if (!run.report.Check(WaitUntil([&] { return !IsWindow(box); }, timeout::kVisibleEffect),
                          L"the resume question closes on Space") ||
        !FindMainWindow(again))
        return;
    for (const auto& [field, text] : closedBefore)
        run.report.ExpectEqual(L"resumed by Space: segment field " + std::to_wstring(field) + L" shows its time",
                               text, ControlText(again.window, field));
    run.report.ExpectEqual(L"resumed by Space: segment 3 runs", text::kRunning,
                           ControlText(again.window, SegmentAt(kPressesBeforeTheEnd).field));
    if (!TakePresses(again, record, kPressesBeforeTheEnd + 1, kPressesBeforeTheEnd + 1)) return;
    run.report.ExpectMatch(L"the session goes on: segment 3 shows its time", pattern::kTimeText,
                           ControlText(again.window, SegmentAt(kPressesBeforeTheEnd).field));
    CloseProgram(again, true);
}

}  // namespace lapwatch::uitest
