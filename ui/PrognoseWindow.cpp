#include "ui/PrognoseWindow.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "ui/ControlIds.h"
#include "base/Cp1252.h"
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
constexpr int kSmallestWord = 16;
constexpr int kLargestWord = 56;

COLORREF ColorOf(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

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

WNDCLASSEXW WindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return windowClass;
}

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM workAreas) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<RECT>*>(workAreas)->push_back(info.rcWork);
    return TRUE;
}

std::vector<WindowRect> WorkAreas() {
    std::vector<RECT> areas;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    std::vector<WindowRect> screens;
    for (const RECT& area : areas) screens.push_back({area.left, area.top, Width(area), Height(area)});
    return screens;
}

WindowRect RectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left, rect.top, Width(rect), Height(rect)};
}

bool IsGroupBox(HWND control) { return (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX; }

// The caption with its GPS state, and every read-out and button shown; a
// group box only frames them.
MainWindowParts PartsOf(HWND main) {
    MainWindowParts parts{RectOf(main), RectOf(GetDlgItem(main, kIdClock)), {}};
    POINT clientOrigin{0, 0};
    ClientToScreen(main, &clientOrigin);
    parts.controls.push_back({parts.window.x, parts.window.y, parts.window.width, clientOrigin.y - parts.window.y});
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && !IsGroupBox(child)) parts.controls.push_back(RectOf(child));
    return parts;
}

}  // namespace

PrognoseWindow::PrognoseWindow(HINSTANCE instance, Platform& settings, std::function<PrognoseView()> viewNow)
    : m_instance(instance), m_settings(settings), m_viewNow(std::move(viewNow)) {}

PrognoseWindow::~PrognoseWindow() { Destroy(); }

void PrognoseWindow::Create(HWND owner) {
    RegisterOwnClass(WindowClass(m_instance));
    m_dpi = SystemDpi();
    if (!CreateOfClass(kClassName, Cp1252ToWide(kPrognoseCaption), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                       SIZE{Scaled(kDefaultWidth), Scaled(kDefaultHeight)}, owner, m_instance))
        return;
    CreateTexts();
    AddSystemMenuItem();
    const PrognoseWindowPlace place = ReadPrognoseWindowPlace(m_settings);
    SetOnTop(place.onTop);
    if (place.rect) m_kept = WindowRect{Scaled(place.rect->x), Scaled(place.rect->y), Scaled(place.rect->width),
                                        Scaled(place.rect->height)};
}

// Single lines, centred both ways; a line too long for the window ends in "...".
void PrognoseWindow::CreateTexts() {
    m_background.reset(CreateSolidBrush(ColorOf(StyleOf(DeltaBand::None).background)));
    const DWORD style = WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX;
    auto create = [this](int id, DWORD extra) {
        return CreateWindowExW(0, L"STATIC", L"", style | extra, 0, 0, 0, 0, Handle(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_instance, nullptr);
    };
    m_digits = create(kIdPrognoseDigits, 0);
    m_word = create(kIdPrognoseWord, 0);
    m_line = create(kIdPrognoseLine, SS_ENDELLIPSIS);
    Show(m_shown, true);
}

void PrognoseWindow::AddSystemMenuItem() {
    const HMENU systemMenu = GetSystemMenu(Handle(), FALSE);
    if (!systemMenu) return;
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, kSysCommandOnTop, Cp1252ToWide(kPrognoseOnTopText).c_str());
}

// Each time it opens, from where it was (or was kept) and where the main
// window is now: the crew sees the main window's clock, read-outs and buttons.
void PrognoseWindow::Place() {
    const HWND owner = GetWindow(Handle(), GW_OWNER);
    if (!owner) return;
    const WindowRect rect =
        PrognoseWindowRect(m_kept, Scaled(kDefaultWidth), Scaled(kDefaultHeight), PartsOf(owner), WorkAreas());
    SetWindowPos(Handle(), nullptr, rect.x, rect.y, rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// In pixels at 96 DPI, so that a screen of another DPI gets the same window.
// A window minimised or maximised keeps the place it had before.
void PrognoseWindow::KeepPlace() {
    PrognoseWindowPlace place;
    place.onTop = m_onTop;
    RECT rect;
    if (!IsIconic(Handle()) && !IsZoomed(Handle()) && GetWindowRect(Handle(), &rect)) {
        m_kept = RectOf(Handle());
        auto at96 = [this](LONG pixels) { return MulDiv(pixels, 96, static_cast<int>(m_dpi)); };
        place.rect = WindowRect{at96(rect.left), at96(rect.top), at96(Width(rect)), at96(Height(rect))};
    }
    WritePrognoseWindowPlace(m_settings, place);
}

void PrognoseWindow::SetOnTop(bool onTop) {
    m_onTop = onTop;
    SetWindowPos(Handle(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CheckMenuItem(GetSystemMenu(Handle(), FALSE), kSysCommandOnTop, MF_BYCOMMAND | (onTop ? MF_CHECKED : MF_UNCHECKED));
}

void PrognoseWindow::Open(bool activate) {
    if (!Handle()) return;
    const bool wasOpen = IsWindowVisible(Handle()) != FALSE;
    if (!wasOpen) Place();
    if (IsIconic(Handle()))
        ShowWindow(Handle(), activate ? SW_RESTORE : SW_SHOWNOACTIVATE);
    else
        ShowWindow(Handle(), activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    if (activate) SetForegroundWindow(Handle());
    if (wasOpen) return;
    SetTimer(Handle(), kRefreshTimerId, kRefreshEveryMs, nullptr);
    Show(m_viewNow(), true);
}

// Only a change reaches the controls: the view changes at a fix, not at every tick.
void PrognoseWindow::Refresh() {
    if (!Handle() || !IsWindowVisible(Handle())) return;
    const PrognoseView view = m_viewNow();
    if (view != m_shown) Show(view, false);
}

void PrognoseWindow::Show(const PrognoseView& view, bool whole) {
    const bool fontsChange = whole || view.digits.size() != m_shown.digits.size();
    const bool bandChanges = whole || view.band != m_shown.band;
    if (whole || view.digits != m_shown.digits) SetWindowTextW(m_digits, Cp1252ToWide(view.digits).c_str());
    if (whole || view.word != m_shown.word) SetWindowTextW(m_word, Cp1252ToWide(view.word).c_str());
    if (whole || view.line != m_shown.line) SetWindowTextW(m_line, Cp1252ToWide(view.line).c_str());
    m_shown = view;
    if (bandChanges) {
        m_background.reset(CreateSolidBrush(ColorOf(StyleOf(view.band).background)));
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    if (fontsChange) LayOut();
}

LRESULT PrognoseWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(Handle(), &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, m_background.get());
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, ColorOf(StyleOf(m_shown.band).background));
        SetTextColor(dc, ColorOf(StyleOf(m_shown.band).text));
        return reinterpret_cast<LRESULT>(m_background.get());
    }
    case WM_SIZE:
        LayOut();
        return 0;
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
        KillTimer(Handle(), kRefreshTimerId);
        ShowWindow(Handle(), SW_HIDE);
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    return DefaultMessage(message, wParam, lParam);
}

// Moved to a screen of another DPI: the size the system suggests for it; the
// fonts follow the client area.
void PrognoseWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
    m_dpi = dpi > 0 ? dpi : 96;
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, Width(suggested), Height(suggested),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The digits fill the window above the word and the line as far as the
// widest text of their length would: the size then holds while the delta
// runs, and changes only with its length. The line takes a seventh of the
// height, the word a fifth, within limits.
void PrognoseWindow::LayOut() {
    RECT client;
    if (!m_digits || !GetClientRect(Handle(), &client) || Width(client) <= 0 || Height(client) <= 0) return;
    const int lineHeight =
        std::min(Height(client) / 2, std::clamp(Height(client) / 7, Scaled(kSmallestLine), Scaled(kLargestLine)));
    const int wordHeight =
        std::min(Height(client) / 3, std::clamp(Height(client) / 5, Scaled(kSmallestWord), Scaled(kLargestWord)));
    const int digitsHeight = std::max(0, Height(client) - lineHeight - wordHeight);
    MoveWindow(m_digits, 0, 0, Width(client), digitsHeight, TRUE);
    MoveWindow(m_word, 0, digitsHeight, Width(client), wordHeight, TRUE);
    MoveWindow(m_line, 0, digitsHeight + wordHeight, Width(client), lineHeight, TRUE);

    constexpr size_t kShortest = 6;  // "+10.00"
    const size_t chars = std::max(m_shown.digits.size(), kShortest);
    constexpr int kProbeHeight = 200;
    const std::wstring widest = L"+" + std::wstring(chars - 4, L'8') + L".88";
    const FontHandle probe = CreateArial(kProbeHeight, FW_BOLD);
    SIZE extent{};
    if (const HDC dc = GetDC(m_digits)) {
        const HGDIOBJ oldFont = SelectObject(dc, probe.get());
        GetTextExtentPoint32W(dc, widest.c_str(), static_cast<int>(widest.size()), &extent);
        SelectObject(dc, oldFont);
        ReleaseDC(m_digits, dc);
    }
    const int byWidth = extent.cx > 0 ? MulDiv(kProbeHeight, Width(client) * 9 / 10, extent.cx) : 1;
    m_digitsFont = CreateArial(std::max(1, std::min(byWidth, digitsHeight * 9 / 10)), FW_BOLD);
    m_wordFont = CreateArial(std::max(1, wordHeight * 4 / 5), FW_BOLD);
    m_lineFont = CreateArial(std::max(1, lineHeight * 4 / 5), FW_NORMAL);
    SendMessageW(m_digits, WM_SETFONT, reinterpret_cast<WPARAM>(m_digitsFont.get()), TRUE);
    SendMessageW(m_word, WM_SETFONT, reinterpret_cast<WPARAM>(m_wordFont.get()), TRUE);
    SendMessageW(m_line, WM_SETFONT, reinterpret_cast<WPARAM>(m_lineFont.get()), TRUE);
}

}  // namespace lapwatch
