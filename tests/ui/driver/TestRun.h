#pragma once
// One start of the program under test with one scenario, and the steps that
// check it. Each step reports its checks; a step that cannot go on returns false.

#include <windows.h>

#include <map>
#include <string>
#include <utility>

#include "Layout.h"
#include "Program.h"
#include "Report.h"
#include "Scenario.h"
#include "Wait.h"

namespace lapwatch::uitest {

struct TestRun {
    TestRun(Report& report, const BuildTraits& build, const Scenario& scenario, std::wstring folder)
        : report(report), build(build), scenario(scenario), folder(std::move(folder)) {}

    Report& report;
    const BuildTraits& build;
    const Scenario& scenario;
    std::wstring folder;  // the program's working folder
    Program program;
    HWND window = nullptr;
};

// What a completed trial left behind for the log check.
struct TrialRecord {
    // Local date and time of the first press as the log header prints them
    // ("05.07.2011 , 09:42"), read just before and just after the press.
    std::string headerTimeBefore;
    std::string headerTimeAfter;
    std::map<int, std::wstring> shown;  // read-outs by control, after the completion
};

// Settings file (SettingsFile.cpp).
bool PrepareWorkFolder(TestRun& run, const std::wstring& soundsFolder);
void CheckSettingsWrittenBack(TestRun& run);

// The window from start to close (Startup.cpp, Closing.cpp).
bool FindMainWindow(TestRun& run);
void CheckStartup(TestRun& run);
// While a session runs the question adds that it can be resumed.
bool CloseProgram(TestRun& run, bool sessionRunning = false);

// A complete trial (Trial.cpp) and what it shows afterwards (Results.cpp).
constexpr int kPressesOfATrial = 12;
bool RunTrial(TestRun& run, TrialRecord& record);
// To the stopwatch a press before the clock has ticked since the last one is a
// bounce; a test that presses again waits for the tick first.
void WaitForATick(TestRun& run);
// Presses first to last of a trial, each checked; the last of a trial answers
// the completion message and records the read-outs.
bool TakePresses(TestRun& run, TrialRecord& record, int first, int last);
void CheckResults(TestRun& run, const TrialRecord& record);

// The session log on disk (LogFile.cpp).
void CheckLogFile(TestRun& run, const TrialRecord& record);

// Starts the program in the run's folder and finds its main window.
bool StartProgram(TestRun& run, const std::wstring& exe);
// With [gps] port=COMn set and a receiver linked there that sends nothing yet:
// the caption says the port is waited for or silent.
bool StartProgramWithReceiver(TestRun& run, const std::wstring& exe, int port = 7);
// "GPS: warte auf COMn" or "GPS: COMn stumm".
bool IsLinkedReceiverText(const std::wstring& text, int port);
// Waits until the caption names the receiver's state after the en dash that
// the program adds to it; a failure says what the caption read last.
bool CaptionSays(TestRun& run, const std::wstring& state, const std::wstring& when, double timeoutMs = timeout::kVisibleEffect);

// Checks that need a start of the program of their own; each starts it with
// StartProgram and leaves it closed.
void CheckQuestionsDefaultToNo(TestRun& run, const std::wstring& exe);  // Questions.cpp
void CheckLogWarningInCaption(TestRun& run, const std::wstring& exe);   // LogWarning.cpp
void CheckWindowPlacement(TestRun& run, const std::wstring& exe);       // Placement.cpp
void CheckAboutLinks(TestRun& run, const std::wstring& exe);            // Links.cpp
void CheckHighDpi(TestRun& run, const std::wstring& exe);               // Dpi.cpp
void CheckTakeKeyAndPrecisePress(TestRun& run, const std::wstring& exe);  // TakeKeys.cpp
void CheckWaitingTimeResumed(TestRun& run, const std::wstring& exe);      // WaitingTimeResume.cpp
void CheckMissingSoundNamed(TestRun& run, const std::wstring& exe);       // SoundsMissing.cpp
void CheckReportMenu(TestRun& run, const std::wstring& exe);            // ReportMenu.cpp
void CheckGpsTrial(TestRun& run, const std::wstring& exe);              // Gps.cpp
void CheckGpsLineSetByPress(TestRun& run, const std::wstring& exe);     // Gps.cpp
void CheckGpsSettingsBox(TestRun& run, const std::wstring& exe);        // GpsSettingsBox.cpp
void CheckGpsSetup(TestRun& run, const std::wstring& exe);              // GpsSetup.cpp
void CheckGpsStates(TestRun& run, const std::wstring& exe);             // Gps.cpp
void CheckPrognoseWindow(TestRun& run, const std::wstring& exe);        // PrognoseWindow.cpp
void CheckPrognoseWindowPlace(TestRun& run, const std::wstring& exe);   // PrognoseWindow.cpp

// The About box and the rules excerpt (Placement.cpp): opened with their
// button and checked to come up, closed with OK and checked to go.
struct SecondaryDialog {
    int button;
    const wchar_t* caption;
};
constexpr SecondaryDialog kAboutDialog{101, L"Info \u00FCber RQZ Stopwatch"};
constexpr SecondaryDialog kRulesDialog{1047, L"RQZ Regeln"};
HWND OpenDialog(TestRun& run, const SecondaryDialog& which);
void CloseDialog(TestRun& run, HWND dialog);

// Checks of the main window that hold in every start (Startup.cpp).
void CheckSecondsBarFrame(TestRun& run);

// Message boxes of the program (MessageBoxes.cpp): waiting for one and checking
// its text (nullptr if it did not come), answering one and waiting until it is gone.
HWND WaitForMessageBox(TestRun& run, const wchar_t* boxCaption, const wchar_t* message);
// Any top-level dialog of the program other than its main window; nullptr if none.
HWND OtherDialogOf(TestRun& run);
// A box that comes before the main window shows; nullptr when the window came first.
HWND BoxBeforeTheMainWindow(TestRun& run);
bool AnswerMessageBox(TestRun& run, HWND box, int answer, const wchar_t* answerName);

}  // namespace lapwatch::uitest
