/*
 * Closes the tested program through its confirmation box and reports whether the process ended in
 * time.
 */
#include "TestRun.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

// Closing asks for confirmation; only Yes ends the program.
bool CloseProgram(TestRun& run, bool sessionRunning) {
    // Posting returns at once, which leaves the driver free to find and answer the box.
    PostMessageW(run.window, WM_CLOSE, 0, 0);
    HWND box = WaitForMessageBox(run, text::kCloseCaption,
                                 sessionRunning ? text::kCloseQuestionRunning : text::kCloseQuestion);
    if (!box || !AnswerMessageBox(run, box, IDYES, L"Ja")) return false;
    return run.report.Check(run.program.WaitForExit(timeout::kProcessEnds),
                            L"program ends after the confirmed close");
}

}  // namespace lapwatch::uitest
