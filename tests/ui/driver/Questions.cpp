// Every Yes/No question of the stopwatch has No as its default: a Space or an
// Enter that lands on an open question (the operator pressing take-time just
// as it comes up) must answer No and leave the trial alone. In a message box
// with MB_DEFBUTTON2 the focus starts on No, so the system's button takes the
// Space and the dialog manager turns the Enter into the focused button's command.

#include <filesystem>
#include <fstream>
#include <map>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

struct Key {
    WORD virtualKey;
    const wchar_t* name;
};

constexpr Key kKeys[]{{VK_SPACE, L"Space"}, {VK_RETURN, L"Enter"}};

struct Question {
    const wchar_t* asker;  // what opens it
    int button;            // 0: the close request of the window
    const wchar_t* caption;
    const wchar_t* text;
};

constexpr Question kLogDeleteQuestion{L"button 1004 (Log l\u00F6schen)", kIdLogDelete,
                                      L"L\u00F6schen best\u00E4tigen",
                                      L"Logdatei wirklich l\u00F6schen?"};

constexpr Question kSessionQuestions[]{
    {L"close request", 0, text::kCloseCaption, text::kCloseQuestionRunning},
    {L"button 1099 (Korrektur)", kIdCorrection, L"Rundenkorrektur best\u00E4tigen",
     L"Wirklich letzte Runde korrigieren? ACHTUNG: eine Korrektur ist unwiderruflich!"},
    {L"button 1043 (Stoppuhr anhalten)", kIdStop, L"Stopp best\u00E4tigen",
     L"Soll die Uhr wirklich angehalten werden?"},
    {L"button 1050 (Stoppuhr zur\u00FCcksetzen)", kIdReset, L"Zur\u00FCcksetzen best\u00E4tigen",
     L"Soll die Uhr wirklich zur\u00FCckgesetzt werden?"},
    {L"button 1002 (Messungen l\u00F6schen)", kIdClear, L"L\u00F6schen best\u00E4tigen",
     L"Sollen die Messungen wirklich gel\u00F6scht und die Uhr zur\u00FCckgesetzt werden?"},
};

std::filesystem::path LogPath(const TestRun& run) {
    return std::filesystem::path(run.folder) / L"RQZ_Logfile.txt";
}

void Ask(TestRun& run, const Question& question) {
    if (question.button)
        ClickButton(run.window, question.button);
    else
        PostMessageW(run.window, WM_CLOSE, 0, 0);
}

// Opens the question and presses the key on it; true when it closed.
bool PressKeyOnQuestion(TestRun& run, const Question& question, const Key& key) {
    Ask(run, question);
    const HWND box = WaitForMessageBox(run, question.caption, question.text);
    if (!box) return false;
    PressKeyOnFocus(box, key.virtualKey);
    return run.report.Check(
        WaitUntil([&] { return !IsWindow(box); }, timeout::kVisibleEffect),
        std::wstring(L"question of the ") + question.asker + L" closes on " + key.name);
}

std::map<int, std::wstring> SegmentTexts(TestRun& run) {
    std::map<int, std::wstring> shown;
    for (const Segment& segment : kSegments)
        shown[segment.field] = ControlText(run.window, segment.field);
    return shown;
}

// No leaves the trial as it was: the program runs, the clock goes on and
// every segment shows what it showed before the question.
void ExpectSessionUntouched(TestRun& run, const std::wstring& what,
                            const std::map<int, std::wstring>& before) {
    if (!run.report.Check(run.program.Running(), what + L": the program still runs")) return;
    const std::wstring clock = ControlText(run.window, kIdClock);
    run.report.Check(WaitUntil([&] { return ControlText(run.window, kIdClock) != clock; },
                               timeout::kVisibleEffect),
                     what + L": the clock 1076 goes on", L"it stays at \"" + clock + L"\"");
    std::wstring changes;
    for (const auto& [field, text] : SegmentTexts(run)) {
        if (text != before.at(field))
            changes += L" " + std::to_wstring(field) + L" \"" + before.at(field) + L"\" -> \"" +
                       text + L"\"";
    }
    run.report.Check(changes.empty(), what + L": every segment shows what it showed",
                     L"changed:" + changes);
}

void CheckLogDeleteQuestion(TestRun& run) {
    for (const Key& key : kKeys) {
        if (!PressKeyOnQuestion(run, kLogDeleteQuestion, key)) return;
        const std::wstring what =
            std::wstring(L"idle, ") + key.name + L" on the question of " + kLogDeleteQuestion.asker;
        run.report.Check(run.program.Running(), what + L": the program still runs");
        run.report.Check(std::filesystem::exists(LogPath(run)),
                         what + L": RQZ_Logfile.txt is still there");
    }
}

// Two presses: set time 1 runs, so the correction can be asked for.
bool StartSession(TestRun& run) {
    for (int press = 0; press < 2; ++press) {
        if (press > 0) WaitForATick(run);
        PressKeyOnFocus(run.window, VK_SPACE);
        const int field = SegmentAt(press + 1).field;
        if (!run.report.Check(
                WaitUntil([&] { return ControlText(run.window, field) == text::kRunning; },
                          timeout::kVisibleEffect),
                L"press " + std::to_wstring(press + 1) + L" starts segment " +
                    std::to_wstring(field)))
            return false;
    }
    return run.report.Check(WaitUntil([&] { return ControlEnabled(run.window, kIdCorrection) == State::Yes; },
                                      timeout::kVisibleEffect),
                            L"button 1099 (Korrektur) becomes enabled");
}

void CheckSessionQuestions(TestRun& run) {
    for (const Question& question : kSessionQuestions) {
        for (const Key& key : kKeys) {
            const std::map<int, std::wstring> before = SegmentTexts(run);
            if (!PressKeyOnQuestion(run, question, key)) return;
            ExpectSessionUntouched(
                run,
                std::wstring(L"running, ") + key.name + L" on the question of " + question.asker,
                before);
            if (!run.program.Running()) return;
        }
    }
}

}  // namespace

void CheckQuestionsDefaultToNo(TestRun& run, const std::wstring& exe) {
    // A log from an earlier day, so that "Log löschen" asks.
    std::ofstream(LogPath(run), std::ios::binary) << "\r\nkept\r\n";
    if (!StartProgram(run, exe)) return;
    CheckLogDeleteQuestion(run);
    if (run.program.Running() && StartSession(run)) CheckSessionQuestions(run);
    if (run.program.Running()) CloseProgram(run, true);
}

}  // namespace lapwatch::uitest
