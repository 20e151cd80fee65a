// A log that cannot be written must not stop a running trial: the operator is
// warned in the caption, which takes no focus and no key press, and every
// press goes on counting. Before a session a message box may say it.
//
// A folder in the place of RQZ_Logfile.txt makes the log unwritable for every
// user; a read-only file would not stop root, under whom Wine often runs.

#include <filesystem>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

constexpr wchar_t kWarningSeparator[] = L" \u2013 ";

// The warning before the session comes while the main window is still hidden.
void AnswerStartupWarning(TestRun& run) {
    const HWND box = BoxBeforeTheMainWindow(run);
    if (!run.report.Check(box != nullptr,
                          L"start-up: a message box warns that the log cannot be written"))
        return;
    AnswerMessageBox(run, box, IDOK, L"OK");
}

// Until the press has been taken its segment does not run; then no box may be open.
void PressAndExpectNoBox(TestRun& run, int press) {
    if (press > 1) WaitForATick(run);
    if (press % 2 == 1)
        PressKeyOnFocus(run.window, VK_SPACE);
    else
        ClickButton(run.window, kIdStart);
    const int field = SegmentAt(press).field;
    const std::wstring what = L"log unwritable, press " + std::to_wstring(press);
    run.report.Check(WaitUntil([&] { return ControlText(run.window, field) == text::kRunning; },
                               timeout::kVisibleEffect),
                     what + L": segment " + std::to_wstring(field) + L" runs");
    const HWND box = OtherDialogOf(run);
    if (run.report.Check(
            box == nullptr, what + L": no message box opens",
            L"\"" + Caption(box) + L"\" says \"" + ControlText(box, kIdMessageBoxText) + L"\""))
        return;
    AnswerMessageBox(run, box, IDOK, L"OK");
}

void CheckCaptionWarns(TestRun& run) {
    const std::wstring plain = MainCaption(run.build);
    const std::wstring warningStart = plain + kWarningSeparator;
    std::wstring caption;
    WaitUntil([&] { return (caption = Caption(run.window)) != plain; }, timeout::kVisibleEffect);
    run.report.Check(
        caption.rfind(warningStart, 0) == 0 && caption.size() > warningStart.size(),
        L"log unwritable, session running: the caption carries a warning after an en dash",
        L"caption \"" + caption + L"\"");
}

}  // namespace

void CheckLogWarningInCaption(TestRun& run, const std::wstring& exe) {
    std::error_code error;
    std::filesystem::create_directory(std::filesystem::path(run.folder) / L"RQZ_Logfile.txt",
                                      error);
    if (!run.report.Check(!error, L"a folder stands in the place of RQZ_Logfile.txt",
                          Widen(error.message())))
        return;
    const std::wstring startError = run.program.Start(exe, run.folder);
    if (!run.report.Check(startError.empty(), L"program starts", startError)) return;
    AnswerStartupWarning(run);
    if (!FindMainWindow(run)) return;
    for (int press = 1; press <= 3; ++press) PressAndExpectNoBox(run, press);
    run.report.ExpectMatch(L"log unwritable: segment 1 shows its time", pattern::kTimeText,
                           ControlText(run.window, SegmentAt(1).field));
    CheckCaptionWarns(run);
    CloseProgram(run, true);
}

}  // namespace lapwatch::uitest
