// A program started where a sound file is missing (from inside its zip, or a
// folder copied without it) names the file once, before its window shows, and
// then runs as usual.

#include <filesystem>

#include "TestRun.h"
#include "Window.h"

namespace lapwatch::uitest {

void CheckMissingSoundNamed(TestRun& run, const std::wstring& exe) {
    std::error_code error;
    std::filesystem::remove(std::filesystem::path(run.folder) / L"chip076.wav", error);
    if (!run.report.Check(!error, L"chip076.wav taken out of the working folder")) return;
    const std::wstring started = run.program.Start(exe, run.folder);
    if (!run.report.Check(started.empty(), L"program starts", started)) return;
    const HWND box = WaitForMessageBox(
        run, L"Hinweis",
        L"Die Tondatei \"chip076.wav\" fehlt im Arbeitsordner; dieser Ton bleibt stumm.\nWurde das Programm direkt "
        L"aus der ZIP-Datei gestartet? Dann zuerst \"Alle extrahieren\" w\u00E4hlen und das Programm im entpackten "
        L"Ordner starten.");
    if (!box || !AnswerMessageBox(run, box, IDOK, L"OK") || !FindMainWindow(run)) return;
    run.report.Check(OtherDialogOf(run) == nullptr, L"no second notice after the window shows");
    CloseProgram(run);
}

}  // namespace lapwatch::uitest
