// A [gps] section wrong in several keys, the port among them: one box at
// start-up names every wrong key with its file and section, and the program
// runs on without GPS.

#include <filesystem>

#include "TestRun.h"
#include "Text.h"
#include "Window.h"
#include "WorkFolder.h"

namespace lapwatch::uitest {

namespace {

namespace fs = std::filesystem;

const char kWrongGpsSection[] = "\r\n[gps]\r\nport=COM0\r\nbaud=96000x\r\nguard=1\r\n";
const wchar_t kBoxText[] =
    L"Ung\u00FCltige INI-Eintr\u00E4ge:\n\n"
    L"stopwatch.ini, [gps] port=COM0\nErlaubt sind COM1 bis COM256. GPS bleibt aus.\n\n"
    L"stopwatch.ini, [gps] baud=96000x\nErlaubt sind 1200 bis 921600. Es gilt 9600.\n\n"
    L"stopwatch.ini, [gps] guard=1\nErlaubt sind 2 bis 600 Sekunden. Es gilt 30.";

}  // namespace

void CheckGpsSettingsBox(TestRun& run, const std::wstring& exe) {
    const fs::path file = fs::path(run.folder) / L"stopwatch.ini";
    if (!run.report.Check(WriteBytes(file, ReadBytes(file) + kWrongGpsSection),
                          L"stopwatch.ini names [gps] port=COM0, baud=96000x, guard=1"))
        return;
    const std::wstring startError = run.program.Start(exe, run.folder);
    if (!run.report.Check(startError.empty(), L"program starts", startError)) return;
    const HWND box = BoxBeforeTheMainWindow(run);
    if (!run.report.Check(box != nullptr, L"start-up: a message box names the wrong [gps] keys")) return;
    run.report.ExpectEqual(L"the box's caption", L"stopwatch.ini", Caption(box));
    run.report.ExpectEqual(L"the box names every wrong key with its file and section", kBoxText,
                           ControlText(box, kIdMessageBoxText));
    // The main window's caption carries no receiver's state: GPS is off.
    if (!AnswerMessageBox(run, box, IDOK, L"OK") || !FindMainWindow(run)) return;
    const HWND other = OtherDialogOf(run);
    run.report.Check(other == nullptr, L"no second box for the [gps] keys",
                     L"\"" + Caption(other) + L"\" says \"" + ControlText(other, kIdMessageBoxText) + L"\"");
    CloseProgram(run);
}

}  // namespace lapwatch::uitest
