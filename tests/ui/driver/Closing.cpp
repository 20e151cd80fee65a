#include "TestRun.h"
#include "Wait.h"
#include "Window.h"

namespace uitest {

// Closing asks for confirmation; only Yes ends the program.
bool closeProgram(TestRun& run) {
    PostMessageW(run.window, WM_CLOSE, 0, 0);
    HWND box = waitForMessageBox(run, text::kCloseCaption, text::kCloseQuestion);
    if (!box || !answerMessageBox(run, box, IDYES, L"Ja")) return false;
    return run.report.check(run.program.waitForExit(timeout::kProcessEnds),
                            L"program ends after the confirmed close");
}

}  // namespace uitest
