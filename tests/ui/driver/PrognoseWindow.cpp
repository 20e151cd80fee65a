// The Prognose window on a receiver that the script plays on COM8 (a short
// synthetic drive, tests/wine/gps-feeder.py): opened from the system menu
// before the drive, it says that there is no fix; moved, closed and the
// program started again, it comes back where it was left. Then a press just
// before the line, the crossings take set lap 1 and start 1A, the window opens
// by itself, and in the middle of 1A it shows what the replay tool prints for
// the same drive (lapwatch-replay --nmea), within two hundredths. Closed, it
// opens again from the menu. The program killed and the session resumed, it
// opens by itself before the main window, which keeps the focus.
//
// Where it opens by default, at each DPI: beside the main window where the
// screen has room, never over the clock; measured on the real windows.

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
#include "DpiSetting.h"
#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"
#include "ui/ControlIds.h"
#include "gps/GpsState.h"
#include "prognose/DeltaBand.h"
#include "prognose/PrognoseView.h"

namespace lapwatch::uitest {

namespace {

namespace fs = std::filesystem;

constexpr UINT kSysCommandPrognose = 48;
constexpr int kPortNumber = 8;  // where test-windows.sh plays the drive
// Where the window is put and must come back, at 96 DPI as Wine runs: the
// bottom left corner of the screen, clear of the main window's clock.
constexpr RECT kPlace{0, 700, 420, 700 + 240};
constexpr wchar_t kResumeCaption[] = L"Messung fortsetzen";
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
    WritePrivateProfileStringW(L"gps", L"port", (L"COM" + std::to_wstring(kPortNumber)).c_str(), file.c_str());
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
    run.report.Check(IsLinkedReceiverText(ControlText(window, kIdPrognoseLine), kPortNumber),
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
                           L"1A \u00B7 GPS 10 Hz \u00B7 \\d+\\.\\d\\d km", line);
    const std::optional<int> shown = HundredthsOf(ToCp1252(digits));
    if (shown)
        run.report.ExpectEqual(L"the word under the digits says their direction",
                               Widen(StyleOf(DeltaBandOf(*shown / 100.0)).word), ControlText(window, kIdPrognoseWord));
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


// ---- Above the main window after a resume ----

// Later in the z-order than the Prognose window: behind it.
bool IsBehind(HWND window, HWND before) {
    for (HWND next = GetWindow(before, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
        if (next == window) return true;
    return false;
}

HWND ActiveWindowOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndActive : nullptr;
}

// Killed in 1A and resumed: the window opens by itself at the next fix, in
// front of the main window, and leaves it the focus (and the take-time keys).
void CheckAfterAResume(TestRun& run, const std::wstring& exe) {
    if (!run.report.Check(run.program.Kill(timeout::kProcessEnds), L"program killed hard in 1A")) return;
    const std::wstring error = run.program.Start(exe, run.folder);
    if (!run.report.Check(error.empty(), L"program starts again", error)) return;
    HWND box = nullptr;
    WaitUntil([&] { return (box = FindDialogCaptioned(run.program.ProcessId(), kResumeCaption)); },
              timeout::kWindowAppears);
    if (!run.report.Check(box != nullptr, L"the resume question appears") || !AnswerMessageBox(run, box, IDYES, L"Ja"))
        return;
    // Its caption carries the receiver's state.
    WaitUntil([&] { return (run.window = FindDialog(run.program.ProcessId(), CaptionStartsWith(kCaptionStart))); },
              timeout::kWindowAppears);
    if (!run.report.Check(run.window != nullptr, L"resumed, the main window appears")) return;
    HWND window = nullptr;
    if (!run.report.Check(WaitUntilShown(run, window, true), L"resumed, the window opens by itself")) return;
    run.report.Check(IsBehind(run.window, window), L"resumed, the window is before the main window");
    run.report.Check(GetWindow(window, GW_OWNER) == run.window, L"resumed, the main window owns the window");
    run.report.Check(ActiveWindowOf(run.window) == run.window, L"resumed, the main window keeps the focus",
                     L"active: " + Caption(ActiveWindowOf(run.window)));
}

// ---- Where it opens ----

struct Part {
    std::wstring name;
    RECT rect;
};

RECT RectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The caption with the receiver's state, and every read-out and button shown;
// a group box only frames them.
std::vector<Part> ReadOutsAndButtons(HWND main) {
    const RECT window = RectOf(main);
    POINT clientOrigin{0, 0};
    ClientToScreen(main, &clientOrigin);
    std::vector<Part> parts{{L"the caption", {window.left, window.top, window.right, clientOrigin.y}}};
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX)
            parts.push_back({L"control " + std::to_wstring(GetDlgCtrlID(child)), RectOf(child)});
    return parts;
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT common;
    return IntersectRect(&common, &a, &b) != FALSE;
}

// Right or left of the main window, or below it, on the screen.
bool RoomBeside(const RECT& main, const RECT& window, const RECT& screen) {
    const LONG width = window.right - window.left, height = window.bottom - window.top;
    const bool tallEnough = screen.bottom - screen.top >= height, wideEnough = screen.right - screen.left >= width;
    return (tallEnough && (screen.right - main.right >= width || main.left - screen.left >= width)) ||
           (wideEnough && screen.bottom - main.bottom >= height);
}

void CheckPlaceBeside(TestRun& run, HWND window, const std::wstring& what) {
    RECT screen{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    const RECT place = RectOf(window), main = RectOf(run.window), clock = RectOf(GetDlgItem(run.window, kIdClock));
    std::wstring covered;
    for (const Part& part : ReadOutsAndButtons(run.window))
        if (Overlap(place, part.rect)) covered += (covered.empty() ? L"" : L", ") + part.name;
    const std::wstring where = L"at " + Describe(place) + L" beside the main window at " + Describe(main) +
                               L", covering: " + (covered.empty() ? L"nothing" : covered);
    RECT onScreen;
    run.report.Check(IntersectRect(&onScreen, &place, &screen) && EqualRect(&onScreen, &place),
                     what + L": the window opens wholly on the screen", where);
    run.report.Check(!Overlap(place, clock), what + L": the window leaves the main window's clock free", where);
    if (RoomBeside(main, place, screen))
        run.report.Check(covered.empty(), what + L": with room beside the main window, it covers none of its "
                                                 L"read-outs and buttons", where);
}

void ForgetKeptPlace(const TestRun& run) {
    const std::wstring file = (fs::path(run.folder) / L"stopwatch.ini").wstring();
    WritePrivateProfileStringW(L"prognose", nullptr, nullptr, file.c_str());
}

void CheckDefaultPlaceAt(TestRun& run, const std::wstring& exe, int dpi) {
    const std::wstring what = L"at " + std::to_wstring(dpi) + L" DPI";
    ForgetKeptPlace(run);
    if (!run.report.Check(DpiSetting::Set(static_cast<DWORD>(dpi)), what + L": the setting is written") ||
        !StartProgram(run, exe))
        return;
    if (const HWND window = OpenFromTheMenu(run, what)) CheckPlaceBeside(run, window, what);
    CloseProgram(run);
}

}  // namespace

void CheckPrognoseWindowPlace(TestRun& run, const std::wstring& exe) {
    const DpiSetting restoredAtTheEnd;
    for (int dpi : kTestedDpis) CheckDefaultPlaceAt(run, exe, dpi);
}

void CheckPrognoseWindow(TestRun& run, const std::wstring& exe) {
    PreparedDrive drive;
    const fs::path feed = fs::path(run.folder).parent_path() / L"prognose-feed";
    if (!run.report.Check(ReadPreparedDrive(feed, drive), L"a drive on COM8 is prepared",
                          L"nothing usable in " + feed.wstring()))
        return;
    WriteGpsSettings(run, drive.line);
    if (StartProgramWithReceiver(run, exe, kPortNumber) && CheckBeforeTheDrive(run) &&
        StartProgramWithReceiver(run, exe, kPortNumber)) {
        CheckPlaceKept(run);
        CheckTheDrive(run, drive);
        CheckAfterAResume(run, exe);
        CloseProgram(run, true);
    }
    TellFeeder(drive, "stop");
}

}  // namespace lapwatch::uitest
