// Drives the stopwatch's main window the way its operator would and checks
// what it shows and writes: start-up state, a complete trial of twelve presses,
// the session log and the settings written back on close; a trial that
// survives the program killed in the middle of it (Resume.cpp).
//
//   lapwatch-uidriver <standard|large> <program.exe> <folder> [check]
//   lapwatch-uidriver smoke <standard|large> <program.exe>     (Smoke.cpp)
//
// Each scenario, and each check that needs a start of its own, runs the
// program in a fresh subfolder of <folder>, into which the .wav files of
// <folder> are copied. Prints one line per check and closes
// with "N passed, N failed"; the exit code is 0 only when nothing failed.

#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "JournalFaults.h"
#include "Resume.h"
#include "SingleCopy.h"
#include "Smoke.h"
#include "TestRun.h"
#include "Text.h"

namespace {

using namespace lapwatch::uitest;

void RunScenario(Report& report, const BuildTraits& build, const Scenario& scenario,
                 const std::wstring& exe, const std::wstring& folder) {
    report.SetContext(std::wstring(build.name) + L"/" + scenario.name);
    TestRun run(report, build, scenario, (std::filesystem::path(folder) / scenario.name).wstring());
    if (!PrepareWorkFolder(run, folder) || !StartProgram(run, exe)) return;
    CheckStartup(run);
    TrialRecord record;
    const bool completed = RunTrial(run, record);
    if (completed) CheckResults(run, record);
    if (!CloseProgram(run)) return;
    if (completed) CheckLogFile(run, record);
    CheckSettingsWrittenBack(run);
}

// Checks that need a start of the program of their own, each in its own
// working folder with the settings of the first scenario.
struct SeparateCheck {
    const wchar_t* name;  // also the name of its working folder
    void (*run)(TestRun& run, const std::wstring& exe);
};

constexpr SeparateCheck kSeparateChecks[]{
    {L"questions", CheckQuestionsDefaultToNo},
    {L"log-unwritable", CheckLogWarningInCaption},
    {L"placement", CheckWindowPlacement},
    {L"about-links", CheckAboutLinks},
    {L"high-dpi", CheckHighDpi},
    {L"take-key-precise", CheckTakeKeyAndPrecisePress},
    {L"journal-unwritable", CheckJournalWarningInCaption},
    {L"close-resume-space", CheckCloseMidSessionAndResumeWithSpace},
    {L"waiting-time-resumed", CheckWaitingTimeResumed},
    {L"sound-missing", CheckMissingSoundNamed},
    {L"report-menu", CheckReportMenu},
    {L"prognose-window", CheckPrognoseWindow},
    {L"prognose-place", CheckPrognoseWindowPlace},
    {L"one-copy-per-folder", CheckOneCopyPerFolder},
    {L"gps-trial", CheckGpsTrial},
    {L"gps-line-set-by-press", CheckGpsLineSetByPress},
    {L"gps-settings-box", CheckGpsSettingsBox},
    {L"gps-setup", CheckGpsSetup},
    {L"gps-states", CheckGpsStates},
};

void RunSeparately(Report& report, const BuildTraits& build, const SeparateCheck& check,
                   const std::wstring& exe, const std::wstring& folder) {
    report.SetContext(std::wstring(build.name) + L"/" + check.name);
    TestRun run(report, build, kScenarios[0],
                (std::filesystem::path(folder) / check.name).wstring());
    if (PrepareWorkFolder(run, folder)) check.run(run, exe);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"smoke" && FindBuild(argv[2])) {
        return RunSmoke(*FindBuild(argv[2]), std::filesystem::absolute(argv[3]).wstring());
    }
    const BuildTraits* build = argc == 4 || argc == 5 ? FindBuild(argv[1]) : nullptr;
    if (!build) {
        std::fprintf(stderr, "usage: lapwatch-uidriver <standard|large> <program.exe> <folder> [check]\n"
                             "       lapwatch-uidriver smoke <standard|large> <program.exe>\n");
        return 2;
    }
    const std::wstring exe = std::filesystem::absolute(argv[2]).wstring();
    const std::wstring folder = std::filesystem::absolute(argv[3]).wstring();
    Report report;
    // One check that needs a start of its own, or the resume scenarios, while it is being worked on.
    if (argc == 5) {
        for (const SeparateCheck& check : kSeparateChecks)
            if (check.name == std::wstring(argv[4])) RunSeparately(report, *build, check, exe, folder);
        if (std::wstring(argv[4]) == L"resume") RunResumeScenarios(report, *build, exe, folder);
        report.PrintSummary();
        return report.Failed() == 0 ? 0 : 1;
    }
    for (const Scenario& scenario : kScenarios) {
        RunScenario(report, *build, scenario, exe, folder);
    }
    for (const SeparateCheck& check : kSeparateChecks) {
        RunSeparately(report, *build, check, exe, folder);
    }
    RunResumeScenarios(report, *build, exe, folder);
    report.PrintSummary();
    return report.Failed() == 0 ? 0 : 1;
}
