// The display fonts and the logo grow with the screen's pixels per inch; at 96
// they keep the sizes they were made for. One start at 96 and one at 144 DPI,
// the setting Wine reads when a program starts.
//
// A font handle is of no use in another process, so the clock's font is judged
// by its ink: the rows of blue pixels that the clock's text covers on screen,
// against the rows that the same text covers when the driver draws it in Arial
// at the height the program should have chosen.

#include <optional>
#include <vector>

#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

constexpr int kDesignDpi = 96;
constexpr LONG kThinWeight = 100;
constexpr int kInkTolerance = 1;  // pixels: the screen's and our rounding of half-covered rows
constexpr SIZE kLogoPixels{115, 40};
constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";

// Sets the pixels per inch for the programs started from now on; puts the
// setting back as it was when it goes.
class DpiSetting {
public:
    DpiSetting() {
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, nullptr,
                         &value, &size) == ERROR_SUCCESS)
            m_previous = value;
    }
    ~DpiSetting() {
        if (m_previous)
            Set(*m_previous);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels);
    }
    DpiSetting(const DpiSetting&) = delete;
    DpiSetting& operator=(const DpiSetting&) = delete;

    static bool Set(DWORD dpi) {
        return RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &dpi,
                               sizeof dpi) == ERROR_SUCCESS;
    }

private:
    std::optional<DWORD> m_previous;
};

// A top-down 32-bit picture of the given size and the device context drawing into it.
class Canvas {
public:
    Canvas(LONG width, LONG height)
        : m_width(width), m_height(height), m_dc(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_pixels = static_cast<const DWORD*>(bits);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~Canvas() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }
    // Rows in which some pixel passes the test, from the first to the last; 0 if none.
    int InkRows(bool (*isInk)(DWORD pixel)) const {
        GdiFlush();
        int first = -1;
        int last = -1;
        for (LONG y = 0; m_pixels && y < m_height; ++y) {
            for (LONG x = 0; x < m_width; ++x) {
                if (!isInk(m_pixels[y * m_width + x])) continue;
                if (first < 0) first = static_cast<int>(y);
                last = static_cast<int>(y);
                break;
            }
        }
        return first < 0 ? 0 : last - first + 1;
    }

private:
    LONG m_width;
    LONG m_height;
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    const DWORD* m_pixels = nullptr;
    HGDIOBJ m_previous = nullptr;
};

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
    const HDC screen = GetDC(nullptr);
    BitBlt(canvas.Dc(), 0, 0, rect.right - rect.left, rect.bottom - rect.top, screen, rect.left,
           rect.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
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

void CheckClockFont(TestRun& run, int dpi, const std::wstring& what) {
    const std::wstring clock = ControlText(run.window, kIdClock);
    const int fontHeight = MulDiv(run.build.clockFontHeight, dpi, kDesignDpi);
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

void CheckLogo(TestRun& run, int dpi, const std::wstring& what) {
    RECT client{};
    GetClientRect(LogoOf(run.window), &client);
    const LONG width = MulDiv(kLogoPixels.cx, dpi, kDesignDpi);
    const LONG height = MulDiv(kLogoPixels.cy, dpi, kDesignDpi);
    run.report.Check(
        std::abs(client.right - width) <= 1 && std::abs(client.bottom - height) <= 1,
        what + L": the logo is " + std::to_wstring(width) + L" x " + std::to_wstring(height) +
            L" pixels",
        L"it is " + std::to_wstring(client.right) + L" x " + std::to_wstring(client.bottom));
}

void CheckStartAt(TestRun& run, const std::wstring& exe, int dpi) {
    const std::wstring what = L"at " + std::to_wstring(dpi) + L" DPI";
    if (!run.report.Check(DpiSetting::Set(static_cast<DWORD>(dpi)),
                          what + L": the setting is written"))
        return;
    if (!StartProgram(run, exe)) return;
    CheckClockFont(run, dpi, what);
    CheckLogo(run, dpi, what);
    CloseProgram(run);
}

}  // namespace

void CheckHighDpi(TestRun& run, const std::wstring& exe) {
    const DpiSetting restoredAtTheEnd;
    for (int dpi : {kDesignDpi, kDesignDpi * 3 / 2}) CheckStartAt(run, exe, dpi);
}

}  // namespace lapwatch::uitest
