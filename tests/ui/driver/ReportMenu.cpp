// The system menu's "Auswertung": picked while no session runs, the page of
// the log is written next to it and opened through the shell, which a
// stand-in for the web browser records (BrowserStandIn.h); with no browser
// there, or one that fails, a box says where the page is. While a session
// runs the command writes and opens nothing, and the log opened then leaves
// the clock going while its viewer stays open. (Whether the item is greyed
// cannot be read from another process under Wine: its menus are the
// process's own.)

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "BrowserStandIn.h"
#include "TestRun.h"
#include "Wait.h"
#include "Window.h"
#include "tests/support/WorkedExampleLog.h"

namespace lapwatch::uitest {

namespace {

constexpr UINT kSysCommandReport = 32;
constexpr wchar_t kPageName[] = L"RQZ_Auswertung.html";

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sent, so that it has been handled when this returns; false if it was not in time.
bool PickReport(TestRun& run) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(run.window, WM_SYSCOMMAND, kSysCommandReport, 0, SMTO_BLOCK,
                               timeout::kWindowAppears, &ignored) != 0;
}

void CheckPageWrittenAndOpened(TestRun& run, const BrowserStandIn& browser) {
    const std::filesystem::path page = std::filesystem::path(run.folder) / kPageName;
    if (!run.report.Check(PickReport(run), L"\"Auswertung\" is handled")) return;
    run.report.Check(ReadBytes(page).find("<h3>Sitzung 1: 05.07.2011, 09:42 Uhr</h3>") != std::string::npos,
                     L"the page of the log is written next to it");
    WaitUntil([&] { return !browser.Launches().empty(); }, timeout::kWindowAppears);
    browser.WaitUntilAllWritten();
    const std::vector<std::wstring> launches = browser.Launches();
    run.report.Check(launches.size() == 1 && std::filesystem::path(launches[0]).filename() == kPageName,
                     L"the page is opened in the browser once",
                     launches.empty() ? L"nothing opened" : L"opened: " + launches.back());
}

// With no browser to show it, the program says where the page is, in a box.
void CheckPathSaidWithoutBrowser(TestRun& run, BrowserStandIn::Program program, const wchar_t* which) {
    const BrowserStandIn noBrowser((std::filesystem::path(run.folder) / L"launches-none.txt").wstring(),
                                   BrowserStandIn::Opens::HtmlFiles, program);
    if (!run.report.Check(noBrowser.Installed(), std::wstring(which) + L" is registered for .html files")) return;
    wchar_t page[MAX_PATH] = {};
    GetFullPathNameW((std::filesystem::path(run.folder) / kPageName).c_str(), MAX_PATH, page, nullptr);
    PostMessageW(run.window, WM_SYSCOMMAND, kSysCommandReport, 0);
    const HWND box = WaitForMessageBox(
        run, L"Auswertung",
        (L"Die Auswertung ist geschrieben, aber kein Browser hat sie ge\u00F6ffnet. Sie liegt hier:\r\n\r\n" +
         std::wstring(page)).c_str());
    if (box) AnswerMessageBox(run, box, IDOK, L"OK");
}

void CheckNothingWhileASessionRuns(TestRun& run, const BrowserStandIn& browser) {
    const std::filesystem::path page = std::filesystem::path(run.folder) / kPageName;
    std::filesystem::remove(page);
    const size_t launchesBefore = browser.Launches().size();
    ClickButton(run.window, kIdStart);
    if (!run.report.Check(WaitUntil([&] { return ControlEnabled(run.window, kIdLogDelete) == State::No; },
                                    timeout::kVisibleEffect),
                          L"a session runs"))
        return;
    run.report.Check(PickReport(run) && !std::filesystem::exists(page) && OtherDialogOf(run) == nullptr,
                     L"while a session runs, the command writes no page and says nothing");
    browser.WaitUntilAllWritten();
    run.report.Check(browser.Launches().size() == launchesBefore, L"while a session runs, nothing is opened");
}

// Longer than the clock ever stands still between two ticks, shorter than a
// wait on the started program would hold it.
constexpr double kClockStillLimitMs = 1500;
constexpr double kWatchedMs = 3000;

// The longest time the clock's read-out stayed the same while watched.
double LongestClockStill(TestRun& run, const std::function<void()>& meanwhile) {
    std::wstring shown = ControlText(run.window, kIdClock);
    const double start = NowMs();
    double changed = start;
    double longest = 0;
    meanwhile();
    for (double now = start; now - start < kWatchedMs; now = NowMs()) {
        const std::wstring text = ControlText(run.window, kIdClock);
        longest = std::max(longest, now - changed);
        if (text != shown) changed = now;
        shown = text;
        Sleep(10);
    }
    return longest;
}

// The window waits for no program that it starts: while the log's viewer
// stays open, the clock of the running session goes on.
void CheckClockGoesOnWhileTheLogIsShown(TestRun& run) {
    const BrowserStandIn viewer((std::filesystem::path(run.folder) / L"launches-log.txt").wstring(),
                                BrowserStandIn::Opens::TextFiles, BrowserStandIn::Program::Staying);
    if (!run.report.Check(viewer.Installed(), L"a viewer that stays open is registered for .txt files")) return;
    const double still = LongestClockStill(run, [&] { ClickButton(run.window, kIdLogOpen); });
    const bool opened = WaitUntil([&] { return !viewer.Launches().empty(); }, timeout::kVisibleEffect);
    run.report.Check(opened, L"while a session runs, the log is opened in its viewer");
    run.report.Check(still < kClockStillLimitMs, L"while the log's viewer is open, the clock 1076 goes on",
                     L"it stood still for " + std::to_wstring(static_cast<int>(still)) + L" ms");
    viewer.WaitUntilAllWritten();
}

}  // namespace

void CheckReportMenu(TestRun& run, const std::wstring& exe) {
    {
        std::ofstream log(std::filesystem::path(run.folder) / L"RQZ_Logfile.txt", std::ios::binary);
        log << test::kWorkedExampleLog;
    }
    const BrowserStandIn browser((std::filesystem::path(run.folder) / L"launches.txt").wstring(),
                                 BrowserStandIn::Opens::HtmlFiles);
    if (!run.report.Check(browser.Installed(), L"the browser stand-in is registered for .html files")) return;
    if (!StartProgram(run, exe)) return;
    CheckPageWrittenAndOpened(run, browser);
    CheckPathSaidWithoutBrowser(run, BrowserStandIn::Program::Missing, L"a browser that is not there");
    CheckPathSaidWithoutBrowser(run, BrowserStandIn::Program::Failing, L"a browser that fails at once");
    CheckNothingWhileASessionRuns(run, browser);
    CheckClockGoesOnWhileTheLogIsShown(run);
    CloseProgram(run, true);
}

}  // namespace lapwatch::uitest
