// Where the windows come up, and whether the rules dialog's text blocks hold
// their lines. Our templates put every window at the top left corner of the
// screen: the program centres the main window on the work area of its monitor
// and a dialog over its owner, the main window.

#include <cstdlib>
#include <vector>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

constexpr LONG kCentringTolerance = 2;  // pixels, for the rounding of odd sizes

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

std::wstring Describe(const RECT& rect) {
    return std::to_wstring(rect.left) + L"," + std::to_wstring(rect.top) + L" to " +
           std::to_wstring(rect.right) + L"," + std::to_wstring(rect.bottom);
}

void ExpectCentred(TestRun& run, const std::wstring& what, HWND window, const RECT& area) {
    const RECT rect = WindowRect(window);
    const LONG dx = (rect.left + rect.right) - (area.left + area.right);
    const LONG dy = (rect.top + rect.bottom) - (area.top + area.bottom);
    run.report.Check(
        std::labs(dx) <= 2 * kCentringTolerance && std::labs(dy) <= 2 * kCentringTolerance, what,
        L"window " + Describe(rect) + L", area " + Describe(area));
}

std::vector<HWND> MultiLineStatics(HWND dialog) {
    std::vector<HWND> statics;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        if (std::wstring(className) == L"Static" &&
            Caption(child).find(L'\n') != std::wstring::npos)
            statics.push_back(child);
    }
    return statics;
}

// The font that the dialog manager makes of the rules template's "MS Sans
// Serif" 8 points: a control's font handle is of no use in another process.
HFONT CreateRulesFont(HDC dc) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(font.lfFaceName, L"MS Sans Serif");
    return CreateFontIndirectW(&font);
}

// Each text block is at least as tall as its lines laid out as a left-aligned
// static lays them out, descenders included.
void CheckRulesTextBlocks(TestRun& run, HWND rules) {
    const std::vector<HWND> statics = MultiLineStatics(rules);
    run.report.ExpectEqual(L"rules dialog: multi-line text blocks", L"3",
                           std::to_wstring(statics.size()));
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT font = CreateRulesFont(dc);
    const HGDIOBJ previous = SelectObject(dc, font);
    for (HWND block : statics) {
        const std::wstring text = Caption(block);
        RECT client{};
        GetClientRect(block, &client);
        RECT needed{0, 0, client.right, 0};
        DrawTextW(dc, text.c_str(), -1, &needed,
                  DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS);
        run.report.Check(needed.bottom <= client.bottom,
                         L"rules dialog: the block \"" + text.substr(0, text.find(L'\n')) +
                             L"...\" holds its lines",
                         L"needs " + std::to_wstring(needed.bottom) + L" pixels, has " +
                             std::to_wstring(client.bottom));
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
}

void CheckMainWindowCentred(TestRun& run) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(run.window, MONITOR_DEFAULTTONEAREST), &monitor);
    ExpectCentred(run, L"main window is centred on the work area of its monitor", run.window,
                  monitor.rcWork);
}

void CheckDialogCentred(TestRun& run, const SecondaryDialog& which, void (*more)(TestRun&, HWND)) {
    const HWND dialog = OpenDialog(run, which);
    if (!dialog) return;
    ExpectCentred(run, L"dialog \"" + std::wstring(which.caption) + L"\" is centred over the main window",
                  dialog, WindowRect(run.window));
    if (more) more(run, dialog);
    CloseDialog(run, dialog);
}

}  // namespace

HWND OpenDialog(TestRun& run, const SecondaryDialog& which) {
    const wchar_t* caption = which.caption;
    ClickButton(run.window, which.button);
    HWND dialog = nullptr;
    WaitUntil(
        [&] {
            return (dialog = FindDialogCaptioned(run.program.ProcessId(), caption)) &&
                   IsWindowVisible(dialog);
        },
        timeout::kVisibleEffect);
    run.report.Check(dialog != nullptr, L"dialog \"" + std::wstring(caption) + L"\" opens");
    return dialog;
}

void CloseDialog(TestRun& run, HWND dialog) {
    AnswerDialog(dialog, IDOK);
    run.report.Check(WaitUntil([&] { return !IsWindow(dialog); }, timeout::kVisibleEffect),
                     L"dialog \"" + Caption(dialog) + L"\" closes on OK");
}

void CheckWindowPlacement(TestRun& run, const std::wstring& exe) {
    if (!StartProgram(run, exe)) return;
    CheckMainWindowCentred(run);
    CheckDialogCentred(run, kAboutDialog, nullptr);
    CheckDialogCentred(run, kRulesDialog, CheckRulesTextBlocks);
    CloseProgram(run);
}

}  // namespace lapwatch::uitest
