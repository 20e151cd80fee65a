#include "ui/PrognoseWindow.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>

#include "engine/Cp1252.h"
#include "ui/res/resource.h"

namespace lapwatch {
namespace {

constexpr wchar_t kClassName[] = L"LapwatchPrognose";
// Its own system-menu item; the system uses the low four bits of a system command.
constexpr UINT kSysCommandOnTop = 16;
constexpr UINT kSysCommandMask = 0xFFF0;
// The receiver's state and the lapse of a fix change without a sentence
// arriving; the view is asked for that often as well, while the window is open.
constexpr UINT_PTR kRefreshTimerId = 1;
constexpr UINT kRefreshEveryMs = 500;
// At 96 DPI.
constexpr int kDefaultWidth = 360;
constexpr int kDefaultHeight = 200;
constexpr int kSmallestLine = 14;
constexpr int kLargestLine = 40;

struct BandColor {
    PrognoseBand band;
    COLORREF background;
};

// Light enough for black digits on every one of them.
constexpr BandColor kBandColors[] = {
    {PrognoseBand::Close, RGB(150, 230, 150)},
    {PrognoseBand::Near, RGB(255, 225, 110)},
    {PrognoseBand::Far, RGB(255, 150, 150)},
};

COLORREF BackgroundOf(PrognoseBand band) {
    for (const BandColor& entry : kBandColors)
        if (entry.band == band) return entry.background;
    return GetSysColor(COLOR_WINDOW);
}

FontHandle CreateArial(int cellHeight, LONG weight) {
    LOGFONTW font{};
    font.lfHeight = cellHeight;  // positive: the cell's height, which the text's extent measures
    font.lfWeight = weight;
    font.lfQuality = ANTIALIASED_QUALITY;
    std::wcscpy(font.lfFaceName, L"Arial");
    return FontHandle(CreateFontIndirectW(&font));
}

UINT SystemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

void RegisterClassOnce(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, kClassName, &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

}  // namespace

PrognoseWindow::PrognoseWindow(HINSTANCE instance, Platform& settings, std::function<PrognoseView()> viewNow)
    : m_instance(instance), m_settings(settings), m_viewNow(std::move(viewNow)) {}

PrognoseWindow::~PrognoseWindow() {
    if (m_hwnd) DestroyWindow(m_hwnd);
}

void PrognoseWindow::Create(HWND owner) {
    RegisterClassOnce(m_instance, WindowProc);
    m_dpi = SystemDpi();
    CreateWindowExW(0, kClassName, Cp1252ToWide(kPrognoseCaption).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                    CW_USEDEFAULT, Scaled(kDefaultWidth), Scaled(kDefaultHeight), owner, nullptr, m_instance, this);
    if (!m_hwnd) return;
    AddSystemMenuItem();
    PlaceAsKept();
}

void PrognoseWindow::AddSystemMenuItem() {
    const HMENU systemMenu = GetSystemMenu(m_hwnd, FALSE);
    if (!systemMenu) return;
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, kSysCommandOnTop, Cp1252ToWide(kPrognoseOnTopText).c_str());
}

// A place on a screen that is no longer there would hide the window.
void PrognoseWindow::PlaceAsKept() {
    const PrognoseWindowPlace place = ReadPrognoseWindowPlace(m_settings);
    SetOnTop(place.onTop);
    if (!place.rect) return;
    const WindowRect& kept = *place.rect;
    RECT rect{Scaled(kept.x), Scaled(kept.y), Scaled(kept.x + kept.width), Scaled(kept.y + kept.height)};
    if (!MonitorFromRect(&rect, MONITOR_DEFAULTTONULL)) return;
    SetWindowPos(m_hwnd, nullptr, rect.left, rect.top, Width(rect), Height(rect), SWP_NOZORDER | SWP_NOACTIVATE);
}

// In pixels at 96 DPI, so that a screen of another DPI gets the same window.
// A window minimised or maximised keeps the place it had before.
void PrognoseWindow::KeepPlace() {
    PrognoseWindowPlace place;
    place.onTop = m_onTop;
    RECT rect;
    if (!IsIconic(m_hwnd) && !IsZoomed(m_hwnd) && GetWindowRect(m_hwnd, &rect)) {
        auto at96 = [this](LONG pixels) { return MulDiv(pixels, 96, static_cast<int>(m_dpi)); };
        place.rect = WindowRect{at96(rect.left), at96(rect.top), at96(Width(rect)), at96(Height(rect))};
    }
    WritePrognoseWindowPlace(m_settings, place);
}

void PrognoseWindow::SetOnTop(bool onTop) {
    m_onTop = onTop;
    SetWindowPos(m_hwnd, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CheckMenuItem(GetSystemMenu(m_hwnd, FALSE), kSysCommandOnTop, MF_BYCOMMAND | (onTop ? MF_CHECKED : MF_UNCHECKED));
}

void PrognoseWindow::Open(bool activate) {
    if (!m_hwnd) return;
    const bool wasOpen = IsWindowVisible(m_hwnd) != FALSE;
    if (IsIconic(m_hwnd))
        ShowWindow(m_hwnd, activate ? SW_RESTORE : SW_SHOWNOACTIVATE);
    else
        ShowWindow(m_hwnd, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    if (activate) SetForegroundWindow(m_hwnd);
    if (wasOpen) return;
    SetTimer(m_hwnd, kRefreshTimerId, kRefreshEveryMs, nullptr);
    m_shown = m_viewNow();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

// Only a change is painted: the view changes at a fix, not at every tick.
void PrognoseWindow::Refresh() {
    if (!m_hwnd || !IsWindowVisible(m_hwnd)) return;
    PrognoseView view = m_viewNow();
    if (view == m_shown) return;
    m_shown = std::move(view);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

LRESULT CALLBACK PrognoseWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* window = static_cast<PrognoseWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<PrognoseWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        window->m_hwnd = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Exceptions must not unwind through the system's code.
    try {
        return window->OnMessage(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT PrognoseWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(m_hwnd, &paint);
        RECT client;
        GetClientRect(m_hwnd, &client);
        Paint(dc, client);
        EndPaint(m_hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_TIMER:
        if (wParam == kRefreshTimerId) Refresh();
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & kSysCommandMask) != kSysCommandOnTop) break;
        SetOnTop(!m_onTop);
        KeepPlace();
        return 0;
    case WM_EXITSIZEMOVE:
        KeepPlace();
        return 0;
    // Closed, it is only hidden: the menu opens it again where it was.
    case WM_CLOSE:
        KeepPlace();
        KillTimer(m_hwnd, kRefreshTimerId);
        ShowWindow(m_hwnd, SW_HIDE);
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

// Moved to a screen of another DPI: the size the system suggests for it, and
// fonts made anew for the client area that follows.
void PrognoseWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
    m_dpi = dpi > 0 ? dpi : 96;
    m_digitsFont.reset();
    SetWindowPos(m_hwnd, nullptr, suggested.left, suggested.top, Width(suggested), Height(suggested),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Drawn off screen and copied at once, so that a change per fix never flickers.
void PrognoseWindow::Paint(HDC dc, const RECT& client) {
    if (Width(client) <= 0 || Height(client) <= 0) return;
    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, Width(client), Height(client));
    const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    const HBRUSH background = CreateSolidBrush(BackgroundOf(m_shown.band));
    FillRect(memory, &client, background);
    DeleteObject(background);

    const int lineHeight = std::min(Height(client) / 2, std::clamp(Height(client) / 7, Scaled(kSmallestLine),
                                                                   Scaled(kLargestLine)));
    RECT lineArea = client;
    lineArea.top = client.bottom - lineHeight;
    RECT digitsArea = client;
    digitsArea.bottom = lineArea.top;
    FitFonts(memory, digitsArea, lineArea);

    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, m_shown.band == PrognoseBand::None ? GetSysColor(COLOR_WINDOWTEXT) : RGB(0, 0, 0));
    const HGDIOBJ oldFont = SelectObject(memory, m_digitsFont.get());
    DrawTextW(memory, Cp1252ToWide(m_shown.digits).c_str(), -1, &digitsArea,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(memory, m_lineFont.get());
    DrawTextW(memory, Cp1252ToWide(m_shown.line).c_str(), -1, &lineArea,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(memory, oldFont);

    BitBlt(dc, 0, 0, Width(client), Height(client), memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// The digits fill the area as far as the widest text of their length would:
// the size then holds while the delta runs, and changes only with its length.
void PrognoseWindow::FitFonts(HDC dc, const RECT& digitsArea, const RECT& lineArea) {
    constexpr size_t kShortest = 6;  // "+10.00"
    const size_t chars = std::max(m_shown.digits.size(), kShortest);
    const SIZE size{Width(digitsArea), Height(digitsArea) + Height(lineArea)};
    if (m_digitsFont && size.cx == m_fontsFor.cx && size.cy == m_fontsFor.cy && chars == m_fontsForChars) return;
    m_fontsFor = size;
    m_fontsForChars = chars;

    constexpr int kProbeHeight = 200;
    const std::wstring widest = L"+" + std::wstring(chars - 4, L'8') + L".88";
    const FontHandle probe = CreateArial(kProbeHeight, FW_BOLD);
    const HGDIOBJ oldFont = SelectObject(dc, probe.get());
    SIZE extent{};
    GetTextExtentPoint32W(dc, widest.c_str(), static_cast<int>(widest.size()), &extent);
    SelectObject(dc, oldFont);
    const int byWidth = extent.cx > 0 ? MulDiv(kProbeHeight, Width(digitsArea) * 9 / 10, extent.cx) : 1;
    const int byHeight = Height(digitsArea) * 9 / 10;
    m_digitsFont = CreateArial(std::max(1, std::min(byWidth, byHeight)), FW_BOLD);
    m_lineFont = CreateArial(std::max(1, Height(lineArea) * 4 / 5), FW_NORMAL);
}

}  // namespace lapwatch
