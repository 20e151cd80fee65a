// The display fonts and the logo grow as much as the window grows with the
// screen's pixels per inch; at 96 they keep the sizes they were made for. One
// start at each of 96, 120, 144 and 192 DPI, the setting Wine reads when a
// program starts; each start also checks that every text fits (TextsFit.cpp).
//
// A font handle is of no use in another process, so the clock's font is judged
// by its ink: the rows of blue pixels that the clock's text covers on screen,
// against the rows that the same text covers when the driver draws it in Arial
// at the height the program should have chosen.

#include <optional>
#include <vector>

#include "Canvas.h"
#include "DpiSetting.h"
#include "TestRun.h"
#include "Text.h"
#include "TextsFit.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

constexpr int kDesignDpi = 96;
constexpr LONG kThinWeight = 100;
constexpr int kInkTolerance = 1;  // pixels: the screen's and our rounding of half-covered rows
constexpr SIZE kLogoPixels{115, 40};

int Red(DWORD pixel) { return (pixel >> 16) & 0xFF; }
int Green(DWORD pixel) { return (pixel >> 8) & 0xFF; }
int Blue(DWORD pixel) { return pixel & 0xFF; }

// At least half covered: the clock's blue text on the dialog's grey ...
bool IsBlueInk(DWORD pixel) { return Blue(pixel) - std::max(Red(pixel), Green(pixel)) >= 128; }
// ... and our black text on white.
bool IsBlackInk(DWORD pixel) { return Red(pixel) < 128; }

int InkRowsOnScreen(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    Canvas canvas(rect.right - rect.left, rect.bottom - rect.top);
    canvas.CopyFromScreen(POINT{rect.left, rect.top});
    return canvas.InkRows(IsBlueInk);
}

int InkRowsDrawn(const std::wstring& text, int fontHeight) {
    LOGFONTW logFont{};
    logFont.lfHeight = fontHeight;
    logFont.lfWeight = kThinWeight;
    wcscpy(logFont.lfFaceName, L"Arial");
    const HFONT font = CreateFontIndirectW(&logFont);
    Canvas canvas(fontHeight * static_cast<LONG>(text.size() + 2), fontHeight * 2);
    PatBlt(canvas.Dc(), 0, 0, fontHeight * static_cast<LONG>(text.size() + 2), fontHeight * 2,
           WHITENESS);
    const HGDIOBJ previous = SelectObject(canvas.Dc(), font);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    TextOutW(canvas.Dc(), fontHeight / 2, fontHeight / 2, text.c_str(),
             static_cast<int>(text.size()));
    const int rows = canvas.InkRows(IsBlackInk);
    SelectObject(canvas.Dc(), previous);
    DeleteObject(font);
    return rows;
}

// How much the main window grew against its size at 96 DPI: the smaller of
// the two directions' growth, which a text that fits at 96 can follow.
struct Growth {
    LONG now;
    LONG atDesignDpi;
    LONG Of(LONG pixels) const { return MulDiv(pixels, now, atDesignDpi); }
};

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

Growth GrowthOf(const SIZE& now, const SIZE& atDesignDpi) {
    if (now.cx * atDesignDpi.cy <= now.cy * atDesignDpi.cx) return Growth{now.cx, atDesignDpi.cx};
    return Growth{now.cy, atDesignDpi.cy};
}

void CheckClockFont(TestRun& run, const Growth& growth, const std::wstring& what) {
    const std::wstring clock = ControlText(run.window, kIdClock);
    const int fontHeight = growth.Of(run.build.clockFontHeight);
    const int expected = InkRowsDrawn(clock, fontHeight);
    int shown = 0;
    // The first paint may still be on its way.
    WaitUntil(
        [&] {
            return std::abs((shown = InkRowsOnScreen(GetDlgItem(run.window, kIdClock))) -
                            expected) <= kInkTolerance;
        },
        timeout::kVisibleEffect);
    run.report.Check(std::abs(shown - expected) <= kInkTolerance,
                     what + L": the clock's text \"" + clock + L"\" is as tall as in Arial of " +
                         std::to_wstring(fontHeight) + L" pixels",
                     L"its ink is " + std::to_wstring(shown) + L" rows tall, expected " +
                         std::to_wstring(expected));
}

HWND LogoOf(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) return child;
    return nullptr;
}

void CheckLogo(TestRun& run, const Growth& growth, const std::wstring& what) {
    RECT client{};
    GetClientRect(LogoOf(run.window), &client);
    const LONG width = growth.Of(kLogoPixels.cx);
    const LONG height = growth.Of(kLogoPixels.cy);
    run.report.Check(
        std::abs(client.right - width) <= 1 && std::abs(client.bottom - height) <= 1,
        what + L": the logo is " + std::to_wstring(width) + L" x " + std::to_wstring(height) +
            L" pixels",
        L"it is " + std::to_wstring(client.right) + L" x " + std::to_wstring(client.bottom));
}

// The first start, at 96 DPI, gives the window's size there.
void CheckStartAt(TestRun& run, const std::wstring& exe, int dpi, SIZE& clientAtDesignDpi) {
    const std::wstring what = L"at " + std::to_wstring(dpi) + L" DPI";
    if (!run.report.Check(DpiSetting::Set(static_cast<DWORD>(dpi)),
                          what + L": the setting is written"))
        return;
    if (!StartProgram(run, exe)) return;
    const SIZE client = ClientSize(run.window);
    if (dpi == kDesignDpi) clientAtDesignDpi = client;
    const Growth growth = GrowthOf(client, clientAtDesignDpi);
    CheckClockFont(run, growth, what);
    CheckLogo(run, growth, what);
    CheckTextsFit(run, dpi, what);
    CloseProgram(run);
}

}  // namespace

void CheckHighDpi(TestRun& run, const std::wstring& exe) {
    const DpiSetting restoredAtTheEnd;
    SIZE clientAtDesignDpi{1, 1};
    for (int dpi : kTestedDpis) CheckStartAt(run, exe, dpi, clientAtDesignDpi);
}

}  // namespace lapwatch::uitest
