/*
 * Finds and answers the message boxes of the program under test from outside its process. The two
 * waiting finders poll until a timeout and return null when no box came, so callers test the
 * handle before they pass it to AnswerMessageBox.
 */
#include "TestRun.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

HWND WaitForMessageBox(TestRun& run, const wchar_t* boxCaption, const wchar_t* message) {
    HWND box = nullptr;
    WaitUntil([&] { return (box = FindDialogCaptioned(run.program.ProcessId(), boxCaption)); },
              timeout::kVisibleEffect);
    const std::wstring name = L"message box \"" + std::wstring(boxCaption) + L"\"";
    if (!run.report.Check(box != nullptr, name + L" appears")) return nullptr;
    // A wrong text is reported, yet the box is still returned so that the caller can close it.
    run.report.ExpectEqual(name + L" says", message, ControlText(box, kIdMessageBoxText));
    return box;
}

// Looks once, without waiting; run.window must already be set, or the main window itself could be
// returned.
HWND OtherDialogOf(TestRun& run) {
    return FindDialogWhere(run.program.ProcessId(),
                           [&](HWND dialog) { return dialog != run.window; });
}

HWND BoxBeforeTheMainWindow(TestRun& run) {
    const CaptionTest isMain = CaptionStartsWith(kCaptionStart);
    HWND box = nullptr;
    WaitUntil(
        [&] {
            // A box is found by its caption, which the system sets a moment after creating it.
            box = FindDialog(run.program.ProcessId(), [&](const std::wstring& c) { return !c.empty() && !isMain(c); });
            const HWND main = FindDialog(run.program.ProcessId(), isMain);
            // A visible main window or an ended process also stops the wait.
            return box || (main && IsWindowVisible(main)) || !run.program.Running();
        },
        timeout::kWindowAppears);
    return box;
}

bool AnswerMessageBox(TestRun& run, HWND box, int answer, const wchar_t* answerName) {
    // The caption is read before the answer, which destroys the box.
    const std::wstring what = L"message box \"" + Caption(box) + L"\" closes on " + answerName;
    AnswerDialog(box, answer);
    return run.report.Check(WaitUntil([&] { return !IsWindow(box); }, timeout::kVisibleEffect),
                            what);
}

}  // namespace lapwatch::uitest
