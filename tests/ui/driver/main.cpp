// Drives the stopwatch's main window the way its operator would and checks
// what it shows and writes: start-up state, a complete trial of twelve presses,
// the session log and the settings written back on close.
//
//   lapwatch-uidriver <standard|large> <program.exe> <folder>
//
// Each scenario runs the program in a fresh subfolder of <folder>, into which
// the .wav files of <folder> are copied. Prints one line per check and closes
// with "N passed, N failed"; the exit code is 0 only when nothing failed.

#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "TestRun.h"
#include "Text.h"

namespace {

using namespace uitest;

void runScenario(Report& report, const BuildTraits& build, const Scenario& scenario,
                 const std::wstring& exe, const std::wstring& folder) {
    report.setContext(std::wstring(build.name) + L"/" + scenario.name);
    TestRun run(report, build, scenario, (std::filesystem::path(folder) / scenario.name).wstring());
    if (!prepareWorkFolder(run, folder)) return;
    const std::wstring error = run.program.start(exe, run.folder);
    if (!report.check(error.empty(), L"program starts", error)) return;
    if (!findMainWindow(run)) return;
    checkStartup(run);
    TrialRecord record;
    const bool completed = runTrial(run, record);
    if (completed) checkResults(run, record);
    if (!closeProgram(run)) return;
    if (completed) checkLogFile(run, record);
    checkSettingsWrittenBack(run);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const BuildTraits* build = argc == 4 ? findBuild(argv[1]) : nullptr;
    if (!build) {
        std::fprintf(stderr, "usage: lapwatch-uidriver <standard|large> <program.exe> <folder>\n");
        return 2;
    }
    const std::wstring exe = std::filesystem::absolute(argv[2]).wstring();
    const std::wstring folder = std::filesystem::absolute(argv[3]).wstring();
    Report report;
    for (const Scenario& scenario : kScenarios) {
        runScenario(report, *build, scenario, exe, folder);
    }
    report.printSummary();
    return report.failed() == 0 ? 0 : 1;
}
