#include "Resume.h"

#include <filesystem>
#include <map>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kJournal[] = L"stopwatch.session";
constexpr wchar_t kJournalSetAside[] = L"stopwatch.session.old";
constexpr wchar_t kResumeCaption[] = L"Messung fortsetzen";
constexpr int kPressesBeforeTheKill = 5;
// How long the program stays down, at least: long against the few tenths
// that the segments of the driver's trial run.
constexpr ULONGLONG kDowntimeMs = 3000;

bool InFolder(const TestRun& run, const wchar_t* name) { return fs::exists(fs::path(run.folder) / name); }

// Without waiting for the main window: the resume question comes before it.
bool StartInTrialFolder(TestRun& run, const std::wstring& exe) {
    const std::wstring error = run.program.Start(exe, run.folder);
    return run.report.Check(error.empty(), L"program starts in the trial's folder", error);
}

// "17.12.2026 , 09:42" of the log header as the question writes it: "17.12.2026, 09:42".
std::wstring QuestionDate(const std::string& headerTime) {
    std::string date = headerTime;
    date.erase(date.find(" ,"), 1);
    return Widen(date);
}

std::wstring ResumeQuestion(const std::string& headerTime) {
    return L"Eine Messung vom " + QuestionDate(headerTime) +
           L" Uhr wurde nicht beendet (Best\u00E4tigungsrunde 3 (3A) l\u00E4uft). Fortsetzen?";
}

// The question comes before the main window shows.
HWND WaitForResumeQuestion(TestRun& run, const TrialRecord& record) {
    HWND box = nullptr;
    WaitUntil([&] { return (box = FindDialogCaptioned(run.program.ProcessId(), kResumeCaption)); },
              timeout::kWindowAppears);
    if (!run.report.Check(box != nullptr, L"message box \"Messung fortsetzen\" appears")) return nullptr;
    const std::wstring shown = ControlText(box, kIdMessageBoxText);
    const std::wstring later = ResumeQuestion(record.headerTimeAfter);
    run.report.ExpectEqual(L"message box \"Messung fortsetzen\" says",
                           shown == later ? later : ResumeQuestion(record.headerTimeBefore), shown);
    return box;
}

// Journaled at once, though no press follows before the kill.
bool SwitchSoundOff(TestRun& run) {
    ClickButton(run.window, kIdSound);
    return run.report.Check(
        WaitUntil([&] { return ControlChecked(run.window, kIdSound) == State::No; }, timeout::kVisibleEffect),
        L"check box 1071 (Stoppuhr-Ton) clears on a click before the kill");
}

bool KillProgram(TestRun& run) {
    if (!run.report.Check(run.program.Kill(timeout::kProcessEnds), L"program killed hard (TerminateProcess)"))
        return false;
    return run.report.Check(InFolder(run, kJournal), L"stopwatch.session is left behind by the killed program");
}

std::map<int, std::wstring> ClosedSegments(TestRun& run) {
    std::map<int, std::wstring> shown;
    for (int number = 1; number < kPressesBeforeTheKill; ++number)
        shown[SegmentAt(number).field] = ControlText(run.window, SegmentAt(number).field);
    return shown;
}

// Segment 5 ran on while the program was down, so its clock shows the
// downtime as soon as the window is there: a segment restarted at the resume
// would show a few tenths. The clock shows tenths, and the driver's and the
// program's millisecond clocks advance in steps of their own.
void CheckDowntimeCounted(TestRun& run, ULONGLONG downtimeMs) {
    constexpr ULONGLONG kReadingStepsMs = 200;
    const std::wstring clock = ControlText(run.window, kIdClock);
    const auto shown = HundredthsOfTimeText(clock);
    run.report.Check(shown && *shown * 10ULL + kReadingStepsMs >= downtimeMs,
                     L"resumed: clock 1076 counts segment 5 through the downtime of " +
                         std::to_wstring(downtimeMs) + L" ms",
                     L"it shows " + clock);
}

void CheckResumed(TestRun& run, const std::map<int, std::wstring>& closedBefore) {
    for (const auto& [field, text] : closedBefore)
        run.report.ExpectEqual(L"resumed: segment field " + std::to_wstring(field) + L" shows its time as before",
                               text, ControlText(run.window, field));
    run.report.ExpectEqual(L"resumed: segment 5 field shows", text::kRunning,
                           ControlText(run.window, SegmentAt(kPressesBeforeTheKill).field));
}

// Five presses and the sound switched off, the program killed, started again
// and told Yes; the remaining presses complete the trial, which shows and logs
// as one uninterrupted session.
void ResumeWithYes(Report& report, const BuildTraits& build, const std::wstring& exe, const std::wstring& folder) {
    const Scenario scenario{L"resume-yes", true, true};
    report.SetContext(std::wstring(build.name) + L"/" + scenario.name);
    const std::wstring workFolder = (fs::path(folder) / scenario.name).wstring();
    TrialRecord record;
    std::map<int, std::wstring> closedBefore;
    ULONGLONG killedAt = 0;
    {
        TestRun killed(report, build, scenario, workFolder);
        if (!PrepareWorkFolder(killed, folder) || !StartInTrialFolder(killed, exe) || !FindMainWindow(killed)) return;
        if (!TakePresses(killed, record, 1, kPressesBeforeTheKill)) return;
        closedBefore = ClosedSegments(killed);
        if (!SwitchSoundOff(killed) || !KillProgram(killed)) return;
        killedAt = GetTickCount64();
    }
    WaitUntil([&] { return GetTickCount64() - killedAt >= kDowntimeMs; }, 2 * kDowntimeMs);
    TestRun run(report, build, scenario, workFolder);
    if (!StartInTrialFolder(run, exe)) return;
    HWND box = WaitForResumeQuestion(run, record);
    const ULONGLONG downtimeMs = GetTickCount64() - killedAt;
    if (!box || !AnswerMessageBox(run, box, IDYES, L"Ja") || !FindMainWindow(run)) return;
    CheckResumed(run, closedBefore);
    run.report.Check(ControlChecked(run.window, kIdSound) == State::No,
                     L"resumed: check box 1071 (Stoppuhr-Ton) is off, as it was switched before the kill");
    CheckDowntimeCounted(run, downtimeMs);
    if (!TakePresses(run, record, kPressesBeforeTheKill + 1, kPressesOfATrial)) return;
    CheckResults(run, record);
    const auto segment5 = HundredthsOfTimeText(record.shown.at(SegmentAt(kPressesBeforeTheKill).field));
    run.report.Check(segment5 && *segment5 * 10ULL >= downtimeMs,
                     L"after the trial: segment 5, and so its log line, includes the downtime");
    run.report.Check(!InFolder(run, kJournal), L"the completed trial leaves no stopwatch.session");
    if (CloseProgram(run)) CheckLogFile(run, record);
}

// Told No, the program sets the journal aside and starts empty.
void ResumeWithNo(Report& report, const BuildTraits& build, const std::wstring& exe, const std::wstring& folder) {
    const Scenario scenario{L"resume-no", false, false};
    report.SetContext(std::wstring(build.name) + L"/" + scenario.name);
    const std::wstring workFolder = (fs::path(folder) / scenario.name).wstring();
    TrialRecord record;
    {
        TestRun killed(report, build, scenario, workFolder);
        if (!PrepareWorkFolder(killed, folder) || !StartInTrialFolder(killed, exe) || !FindMainWindow(killed)) return;
        if (!TakePresses(killed, record, 1, kPressesBeforeTheKill) || !KillProgram(killed)) return;
    }
    TestRun run(report, build, scenario, workFolder);
    if (!StartInTrialFolder(run, exe)) return;
    HWND box = WaitForResumeQuestion(run, record);
    if (!box || !AnswerMessageBox(run, box, IDNO, L"Nein") || !FindMainWindow(run)) return;
    run.report.Check(!InFolder(run, kJournal) && InFolder(run, kJournalSetAside),
                     L"stopwatch.session is set aside as stopwatch.session.old");
    CheckStartup(run);
    CloseProgram(run);
}

}  // namespace

void RunResumeScenarios(Report& report, const BuildTraits& build, const std::wstring& exe,
                        const std::wstring& soundsFolder) {
    ResumeWithYes(report, build, exe, soundsFolder);
    ResumeWithNo(report, build, exe, soundsFolder);
}

}  // namespace lapwatch::uitest
