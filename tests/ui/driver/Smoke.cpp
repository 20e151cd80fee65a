// The smoke test of a release: a program started from the folder it was
// unpacked to, as a crew starts it. It must create its settings there, take a
// short trial by the Space key and log it there.
//
//   lapwatch-uidriver smoke <standard|large> <program.exe>

#include <filesystem>

#include "Smoke.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"
#include "WorkFolder.h"

namespace lapwatch::uitest {

namespace {

namespace fs = std::filesystem;

// The defaults of a first start, which the smoke run must not change.
const Scenario kFirstStart{L"smoke", false, true};

constexpr int kIntroLapHundredths = 20;

bool FolderIsAsUnpacked(TestRun& run) {
    const fs::path folder(run.folder);
    return run.report.Check(!fs::exists(folder / L"stopwatch.ini") &&
                                !fs::exists(folder / L"RQZ_Logfile.txt"),
                            L"the folder holds neither stopwatch.ini nor RQZ_Logfile.txt before");
}

// The key lock of the defaults would refuse the second press for minutes.
bool SwitchKeyLockOff(TestRun& run) {
    ClickButton(run.window, kIdKeyLock);
    return run.report.Check(
        WaitUntil([&] { return ControlChecked(run.window, kIdKeyLock) == State::No; }, timeout::kVisibleEffect),
        L"check box 1098 (Tastensperre) clears on a click");
}

// Space starts the intro lap and, a moment later, closes it; returns its time as shown.
std::wstring TakeIntroLap(TestRun& run) {
    const Segment& intro = SegmentAt(1);
    PressKeyOnFocus(run.window, VK_SPACE);
    if (!run.report.Check(WaitUntil([&] { return ControlText(run.window, intro.field) == text::kRunning; },
                                    timeout::kVisibleEffect),
                          L"Space starts the intro lap")) {
        return L"";
    }
    WaitUntil(
        [&] {
            const auto shown = HundredthsOfTimeText(ControlText(run.window, kIdClock));
            return shown && *shown >= kIntroLapHundredths;
        },
        timeout::kVisibleEffect);
    PressKeyOnFocus(run.window, VK_SPACE);
    std::wstring shown;
    WaitUntil([&] { return Matches(shown = ControlText(run.window, intro.field), pattern::kTimeText); },
              timeout::kVisibleEffect);
    return run.report.ExpectMatch(L"Space closes the intro lap", pattern::kTimeText, shown) ? shown : L"";
}

void CheckLog(TestRun& run, const std::wstring& introLap) {
    const fs::path file = fs::path(run.folder) / L"RQZ_Logfile.txt";
    if (!run.report.Check(fs::exists(file), L"RQZ_Logfile.txt is written in the program's folder")) return;
    const std::string log = ReadBytes(file);
    run.report.Check(log.find("---------------------  Start Session: ") != std::string::npos,
                     L"RQZ_Logfile.txt holds the session's header");
    const std::string introLine = "\r\n" + std::string(SegmentAt(1).logLabel) + ToCp1252(introLap) + "\r\n";
    run.report.Check(log.find(introLine) != std::string::npos,
                     L"RQZ_Logfile.txt holds the intro lap as shown", Widen(log.substr(0, 400)));
}

}  // namespace

int RunSmoke(const BuildTraits& build, const std::wstring& exe) {
    Report report;
    report.SetContext(std::wstring(build.name) + L"/smoke");
    TestRun run(report, build, kFirstStart, fs::path(exe).parent_path().wstring());
    if (FolderIsAsUnpacked(run)) {
        const std::wstring error = run.program.Start(exe, run.folder);
        if (report.Check(error.empty(), L"program starts", error) && FindMainWindow(run)) {
            report.Check(fs::exists(fs::path(run.folder) / L"stopwatch.ini"),
                         L"stopwatch.ini is created in the program's folder");
            const std::wstring introLap = SwitchKeyLockOff(run) ? TakeIntroLap(run) : L"";
            if (CloseProgram(run, !introLap.empty()) && !introLap.empty()) CheckLog(run, introLap);
        }
    }
    report.PrintSummary();
    return report.Failed() == 0 ? 0 : 1;
}

}  // namespace lapwatch::uitest
