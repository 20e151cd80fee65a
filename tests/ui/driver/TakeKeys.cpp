// The operator's hardware: a presenter remote's Page Down takes the time like
// Space when stopwatch.ini lists it, and with precise=1 each segment records
// the time between its two presses.

#include <filesystem>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

// Far more than the time a posted key-down waits in a busy queue, far less
// than a tick missed or a press lost.
constexpr double kPressToleranceMs = 60.0;

bool AddToSettings(TestRun& run, const wchar_t* key, const wchar_t* value) {
    const std::wstring file = (std::filesystem::path(run.folder) / L"stopwatch.ini").wstring();
    return WritePrivateProfileStringW(L"usercontrol", key, value, file.c_str()) != FALSE;
}

double NowMs() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double ShownMs(const std::wstring& timeText) { return 10.0 * HundredthsOfTimeText(timeText).value_or(-1000000); }

}  // namespace

void CheckTakeKeyAndPrecisePress(TestRun& run, const std::wstring& exe) {
    if (!run.report.Check(AddToSettings(run, L"precise", L"1") && AddToSettings(run, L"takekeys", L"PageDown"),
                          L"stopwatch.ini names precise=1 and takekeys=PageDown"))
        return;
    if (!StartProgram(run, exe)) return;
    constexpr int kPresses = 4;
    double pressedAt[kPresses] = {};
    for (int press = 1; press <= kPresses; ++press) {
        if (press > 1) {
            WaitForATick(run);
            Sleep(150 * press);  // segments of different lengths
        }
        pressedAt[press - 1] = NowMs();
        PressKeyOnFocus(run.window, VK_NEXT);
        const int field = SegmentAt(press).field;
        run.report.Check(WaitUntil([&] { return ControlText(run.window, field) == text::kRunning; },
                                   timeout::kVisibleEffect),
                         L"Page Down " + std::to_wstring(press) + L" starts segment " + std::to_wstring(field));
    }
    for (int closed = 1; closed < kPresses; ++closed) {
        const std::wstring shown = ControlText(run.window, SegmentAt(closed).field);
        const double interval = pressedAt[closed] - pressedAt[closed - 1];
        const double error = interval - ShownMs(shown);
        run.report.Check(Matches(shown, pattern::kTimeText) && error > -kPressToleranceMs &&
                             error < kPressToleranceMs + 10.0,  // the shown hundredths are truncated
                         L"segment " + std::to_wstring(closed) + L" records the time between its presses",
                         L"shows " + shown + L" for " + std::to_wstring(interval) + L" ms");
    }
    CloseProgram(run, true);
}

}  // namespace lapwatch::uitest
