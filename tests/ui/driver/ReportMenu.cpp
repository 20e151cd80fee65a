// The system menu's "Auswertung": picked while no session runs, the page of
// the log is written next to it and opened through the shell, which a
// stand-in for the web browser records (BrowserStandIn.h). While a session
// runs the command writes and opens nothing. (Whether the item is greyed
// cannot be read from another process under Wine: its menus are the
// process's own.)

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BrowserStandIn.h"
#include "TestRun.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

constexpr UINT kSysCommandReport = 32;
constexpr wchar_t kPageName[] = L"RQZ_Auswertung.html";

// One complete session as the program writes it (Windows-1252, CR LF).
const char kLog[] =
    "\r\n---------------------  Start Session: 05.07.2011 , 09:42 Uhr  ---------------------\r\n"
    "Einf\xFChrungsrunde: 14:05.37\r\n"
    "Setzzeit 1:       12:48.20\r\n"
    "Best\xE4tigung 1A:   12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)\r\n"
    "Best\xE4tigung 2A:   12:47.90 (Strafpunkte: 3.0 Pkt.) (Zeitabweichung: -0.30 Sek.)\r\n"
    "Best\xE4tigung 3A:   12:48.20 (Strafpunkte: 0.0 Pkt.) (Zeitabweichung: =0.00 Sek.)\r\n"
    "Tankrunde 1+2:    27:13.44\r\n"
    "Setzzeit 2:       12:55.10\r\n"
    "Best\xE4tigung 1B:   12:55.61 (Strafpunkte: 5.1 Pkt.) (Zeitabweichung: +0.51 Sek.)\r\n"
    "Best\xE4tigung 2B:   12:54.98 (Strafpunkte: 1.2 Pkt.) (Zeitabweichung: -0.12 Sek.)\r\n"
    "Best\xE4tigung 3B:   12:55.10 (Strafpunkte: 0.0 Pkt.) (Zeitabweichung: =0.00 Sek.)\r\n"
    "Auslaufrunde:     15:02.03\r\n"
    "\r\n"
    "Strafpunkte Gesamt:    17.8 Pkt.\r\n"
    "Zeitabweichung Gesamt: 1.78 Sek.\r\n"
    "Gesamtzeit:            02h:39m:14s\r\n"
    "Durchschnitt:          97.0 km/h\r\n"
    "Roaming-Durchschnitt:  85.7 km/h\r\n"
    "---------------------------------- Session Ende -----------------------------------\r\n";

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

void CheckNothingWhileASessionRuns(TestRun& run, const BrowserStandIn& browser) {
    const std::filesystem::path page = std::filesystem::path(run.folder) / kPageName;
    std::filesystem::remove(page);
    const size_t launchesBefore = browser.Launches().size();
    ClickButton(run.window, id::kStart);
    if (!run.report.Check(WaitUntil([&] { return !ControlEnabled(run.window, id::kLogDelete); },
                                    timeout::kVisibleEffect),
                          L"a session runs"))
        return;
    run.report.Check(PickReport(run) && !std::filesystem::exists(page) && OtherDialogOf(run) == nullptr,
                     L"while a session runs, the command writes no page and says nothing");
    browser.WaitUntilAllWritten();
    run.report.Check(browser.Launches().size() == launchesBefore, L"while a session runs, nothing is opened");
}

}  // namespace

void CheckReportMenu(TestRun& run, const std::wstring& exe) {
    {
        std::ofstream log(std::filesystem::path(run.folder) / L"RQZ_Logfile.txt", std::ios::binary);
        log << kLog;
    }
    const BrowserStandIn browser((std::filesystem::path(run.folder) / L"launches.txt").wstring(),
                                 BrowserStandIn::Opens::HtmlFiles);
    if (!run.report.Check(browser.Installed(), L"the browser stand-in is registered for .html files")) return;
    if (!StartProgram(run, exe)) return;
    CheckPageWrittenAndOpened(run, browser);
    CheckNothingWhileASessionRuns(run, browser);
    CloseProgram(run);
}

}  // namespace lapwatch::uitest
