#include "TestRun.h"
#include "Wait.h"
#include "Window.h"

namespace uitest {

HWND waitForMessageBox(TestRun& run, const wchar_t* boxCaption, const wchar_t* message) {
    HWND box = nullptr;
    waitUntil([&] { return (box = findDialogCaptioned(run.program.processId(), boxCaption)); },
              timeout::kVisibleEffect);
    const std::wstring name = L"message box \"" + std::wstring(boxCaption) + L"\"";
    if (!run.report.check(box != nullptr, name + L" appears")) return nullptr;
    run.report.expectEqual(name + L" says", message, controlText(box, id::kMessageBoxText));
    return box;
}

bool answerMessageBox(TestRun& run, HWND box, int answer, const wchar_t* answerName) {
    const std::wstring what = L"message box \"" + caption(box) + L"\" closes on " + answerName;
    answerDialog(box, answer);
    return run.report.check(waitUntil([&] { return !IsWindow(box); }, timeout::kVisibleEffect), what);
}

}  // namespace uitest
