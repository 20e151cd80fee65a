// The Prognose window on a receiver that the script plays on COM8 (a short
// synthetic drive, tests/wine/gps-feeder.py): opened from the system menu
// before the drive, it says that there is no fix; moved, closed and the
// program started again, it comes back where it was left. Then a press just
// before the line, the crossings take set lap 1 and start 1A, the window opens
// by itself, and in the middle of 1A it shows what the replay tool prints for
// the same drive (lapwatch-replay --nmea), within two hundredths. Closed, it
// opens again from the menu.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Clock.h"
#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"
#include "engine/ControlIds.h"
#include "prognose/PrognoseView.h"

namespace lapwatch::uitest {

namespace {

namespace fs = std::filesystem;

constexpr UINT kSysCommandPrognose = 48;
constexpr wchar_t kPort[] = L"COM8";
// Where the window is put and must come back, at 96 DPI as Wine runs.
constexpr RECT kPlace{60, 80, 60 + 420, 80 + 240};
// The tolerance at 10 Hz without noise, and the display's hundredths.
constexpr int kToleranceHundredths = 2;
constexpr double kMidLapSeconds = 20.0;  // into 1A

// What the script prepared in <folder>/prognose-feed.
struct PreparedDrive {
    std::wstring line;              // the line= of the drive
    std::vector<double> crossings;  // seconds of the drive
    double pressSeconds = 0.0;      // just before the first crossing
    std::map<long, int> expected;   // 1A's delta in hundredths by whole second, from the replay
    fs::path control;               // the feeder's commands
};

std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// "+0.84", "-0.32", "=0.00" in hundredths; nothing for the dash or another text.
std::optional<int> HundredthsOf(const std::string& text) {
    int whole = 0, hundredths = 0;
    char sign = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%c%d.%2d%c", &sign, &whole, &hundredths, &rest) != 3) return std::nullopt;
    if (sign != '+' && sign != '-' && sign != '=') return std::nullopt;
    return (sign == '-' ? -1 : 1) * (whole * 100 + hundredths);
}

bool ReadPreparedDrive(const fs::path& feed, PreparedDrive& drive) {
    for (const std::string& line : LinesOf(feed / "truth.txt")) {
        double seconds = 0.0;
        if (line.rfind("line=", 0) == 0) drive.line = Widen(line.substr(5));
        if (std::sscanf(line.c_str(), "crossing %lf", &seconds) == 1) drive.crossings.push_back(seconds);
    }
    for (const std::string& line : LinesOf(feed / "keys.txt"))
        if (!line.empty()) drive.pressSeconds = std::atof(line.c_str()) / 1000.0;
    for (const std::string& line : LinesOf(feed / "replay.txt")) {
        double seconds = 0.0;
        char lap[3] = {}, text[16] = {};
        if (std::sscanf(line.c_str(), "Prognose %lf %2s %15s", &seconds, lap, text) != 3 || std::string(lap) != "1A")
            continue;
        if (const std::optional<int> hundredths = HundredthsOf(text)) drive.expected[std::lround(seconds)] = *hundredths;
    }
    drive.control = feed / "control";
    return !drive.line.empty() && drive.crossings.size() >= 2 && drive.pressSeconds > 0.0 && !drive.expected.empty();
}

// Key lock off, so that the short laps count; the guard below the time from
// the press to the line.
void WriteGpsSettings(const TestRun& run, const std::wstring& line) {
    const std::wstring file = (fs::path(run.folder) / L"stopwatch.ini").wstring();
    WritePrivateProfileStringW(L"init", L"keylock", L"0", file.c_str());
    WritePrivateProfileStringW(L"gps", L"port", kPort, file.c_str());
    WritePrivateProfileStringW(L"gps", L"line", line.c_str(), file.c_str());
    WritePrivateProfileStringW(L"gps", L"guard", L"2", file.c_str());
}

void TellFeeder(const PreparedDrive& drive, const char* command) {
    std::ofstream(drive.control, std::ios::app) << command << "\n";
}

struct Search {
    DWORD processId;
    std::wstring caption;
    HWND found;
};

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM searchAddress) {
    Search& search = *reinterpret_cast<Search*>(searchAddress);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || Caption(window) != search.caption) return TRUE;
    search.found = window;
    return FALSE;
}

// Not a dialog: a window of its own class, found by its caption.
HWND FindPrognoseWindow(const TestRun& run) {
    Search search{run.program.ProcessId(), Widen(kPrognoseCaption), nullptr};
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool WaitUntilShown(const TestRun& run, HWND& window, bool shown) {
    return WaitUntil(
        [&] {
            window = FindPrognoseWindow(run);
            return (window && IsWindowVisible(window)) == shown;
        },
        timeout::kVisibleEffect);
}

bool PickPrognoseMenuItem(TestRun& run) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(run.window, WM_SYSCOMMAND, kSysCommandPrognose, 0, SMTO_BLOCK,
                               timeout::kWindowAppears, &ignored) != 0;
}

HWND OpenFromTheMenu(TestRun& run, const std::wstring& when) {
    HWND window = nullptr;
    run.report.Check(PickPrognoseMenuItem(run) && WaitUntilShown(run, window, true),
                     L"\"" + Widen(kPrognoseMenuText) + L"\" opens the window " + when);
    return window && IsWindowVisible(window) ? window : nullptr;
}

void CloseWindow(TestRun& run, HWND window, const std::wstring& when) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND found = window;
    run.report.Check(WaitUntilShown(run, found, false), L"the window closes " + when);
}

std::wstring Describe(const RECT& rect) {
    return std::to_wstring(rect.left) + L"," + std::to_wstring(rect.top) + L" " +
           std::to_wstring(rect.right - rect.left) + L"x" + std::to_wstring(rect.bottom - rect.top);
}

// Before the drive: the dash and no fix; moved and closed, the place is kept.
bool CheckBeforeTheDrive(TestRun& run) {
    const HWND window = OpenFromTheMenu(run, L"before any fix");
    if (!window) return false;
    run.report.ExpectEqual(L"the digits without a fix", L"\u2013", ControlText(window, kIdPrognoseDigits));
    run.report.Check(IsLinkedReceiverText(ControlText(window, kIdPrognoseLine), 8),
                     L"the line says the receiver's port is waited for or silent",
                     L"it reads \"" + ControlText(window, kIdPrognoseLine) + L"\"");
    SetWindowPos(window, nullptr, kPlace.left, kPlace.top, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    CloseWindow(run, window, L"to be placed again at the next start");
    return CloseProgram(run);
}

void CheckPlaceKept(TestRun& run) {
    const HWND window = OpenFromTheMenu(run, L"after the restart");
    if (!window) return;
    RECT rect{};
    GetWindowRect(window, &rect);
    run.report.ExpectEqual(L"the window's place and size kept across the restart", Describe(kPlace), Describe(rect));
    CloseWindow(run, window, L"before the drive");
}

// The window at an instant of the drive shows a delta within the tolerance
// of what the replay printed for the whole seconds around it.
void CheckDeltaShown(TestRun& run, const PreparedDrive& drive, HWND window, double driveSeconds) {
    const std::wstring digits = ControlText(window, kIdPrognoseDigits);
    const std::wstring line = ControlText(window, kIdPrognoseLine);
    run.report.ExpectMatch(L"the line in 1A names the lap, the receiver and the distance",
                           L"1A \u00B7 GPS 10 Hz \u00B7 \\d+,\\d\\d km", line);
    const std::optional<int> shown = HundredthsOf(ToCp1252(digits));
    std::optional<int> low, high;
    for (long second = std::lround(std::floor(driveSeconds)) - 1; second <= std::lround(std::ceil(driveSeconds));
         ++second) {
        const auto expected = drive.expected.find(second);
        if (expected == drive.expected.end()) continue;
        low = low ? std::min(*low, expected->second) : expected->second;
        high = high ? std::max(*high, expected->second) : expected->second;
    }
    run.report.Check(shown && low && *shown >= *low - kToleranceHundredths && *shown <= *high + kToleranceHundredths,
                     L"mid-1A the window shows the replay's Prognose within two hundredths",
                     L"shown " + digits + L" at " + std::to_wstring(driveSeconds) + L" s, the replay " +
                         (low ? std::to_wstring(*low) + L" to " + std::to_wstring(*high) + L" hundredths"
                              : std::wstring(L"has nothing there")));
}

void CheckTheDrive(TestRun& run, const PreparedDrive& drive) {
    TellFeeder(drive, "start");
    const double startMs = NowMs();
    auto at = [startMs](double driveSeconds) { return startMs + driveSeconds * 1000.0; };
    SleepUntil(at(drive.pressSeconds));
    ClickButton(run.window, kIdStart);
    HWND window = nullptr;
    SleepUntil(at(drive.crossings[1]));
    if (!run.report.Check(WaitUntilShown(run, window, true), L"the window opens by itself when 1A starts")) return;
    SleepUntil(at(drive.crossings[1] + kMidLapSeconds));
    CheckDeltaShown(run, drive, window, (NowMs() - startMs) / 1000.0);
    CloseWindow(run, window, L"in 1A");
    window = OpenFromTheMenu(run, L"again in 1A");
    if (window)
        run.report.Check(HundredthsOf(ToCp1252(ControlText(window, kIdPrognoseDigits))).has_value(),
                         L"opened again, it shows the delta",
                         L"shown: " + ControlText(window, kIdPrognoseDigits));
}

}  // namespace

void CheckPrognoseWindow(TestRun& run, const std::wstring& exe) {
    PreparedDrive drive;
    const fs::path feed = fs::path(run.folder).parent_path() / L"prognose-feed";
    if (!run.report.Check(ReadPreparedDrive(feed, drive), L"a drive on COM8 is prepared",
                          L"nothing usable in " + feed.wstring()))
        return;
    WriteGpsSettings(run, drive.line);
    if (StartProgramWithReceiver(run, exe) && CheckBeforeTheDrive(run) && StartProgramWithReceiver(run, exe)) {
        CheckPlaceKept(run);
        CheckTheDrive(run, drive);
        CloseProgram(run, true);
    }
    TellFeeder(drive, "stop");
}

}  // namespace lapwatch::uitest
