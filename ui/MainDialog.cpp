#include "ui/MainDialog.h"

#include <commctrl.h>
#include <mmsystem.h>
#include <uxtheme.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

#include "base/Cp1252.h"
#include "trial/TrialLimits.h"
#include "prognose/PrognoseView.h"
#include "report/Report.h"
#include "ui/AboutDlg.h"
#include "ui/res/resource.h"

namespace lapwatch {
namespace {

// The About entry of the system menu; the system uses the low four bits of a
// system command itself.
constexpr UINT kSysCommandAbout = 16;
constexpr UINT kSysCommandReport = 32;
constexpr UINT kSysCommandPrognose = 48;
constexpr UINT kSysCommandMask = 0xFFF0;

// The millisecond clock's resolution while the window lives.
constexpr UINT kClockResolutionMs = 1;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 120, 0);

struct TextColor {
    int id;
    COLORREF color;
};

constexpr TextColor kTextColors[] = {
    // set times 1 and 2 with their labels
    {kIdSetTime1Label, kRed}, {kIdSetTime1, kRed}, {kIdSetTime2Label, kRed}, {kIdSetTime2, kRed},
    {kIdClock, kBlue},
    // the six confirmation laps with their labels
    {kIdConfirm1ALabel, kGreen}, {kIdConfirm1A, kGreen}, {kIdConfirm2ALabel, kGreen}, {kIdConfirm2A, kGreen},
    {kIdConfirm3ALabel, kGreen}, {kIdConfirm3A, kGreen}, {kIdConfirm1BLabel, kGreen}, {kIdConfirm1B, kGreen},
    {kIdConfirm2BLabel, kGreen}, {kIdConfirm2B, kGreen}, {kIdConfirm3BLabel, kGreen}, {kIdConfirm3B, kGreen},
};

constexpr int kSecondsBarMax = 99;

constexpr LONG kThinWeight = 100;

// The controls grow with the dialog's font, which does not grow in step with
// the pixels per inch: a face may come in a few sizes only. The smaller of the
// two directions' growth keeps a text that fits at 96 DPI within its control.
WindowScale DialogScale(HWND dialog, const DialogUnits& atDesignDpi) {
    RECT units{0, 0, 4, 8};
    if (!MapDialogRect(dialog, &units) || atDesignDpi.x <= 0 || atDesignDpi.y <= 0) return WindowScale{};
    if (units.right * atDesignDpi.y <= units.bottom * atDesignDpi.x) return WindowScale{units.right, atDesignDpi.x};
    return WindowScale{units.bottom, atDesignDpi.y};
}

bool IsButtonOfType(HWND control, std::initializer_list<LONG> types) {
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return std::wstring(className) == L"Button" && std::find(types.begin(), types.end(), type) != types.end();
}

RECT RectInDialog(HWND control, HWND dialog) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void SetWidth(HWND control, const RECT& rect, LONG width) {
    SetWindowPos(control, nullptr, 0, 0, width, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A group box around a control that grew to the right keeps the margin it had.
void WidenGroupsAround(HWND dialog, const RECT& before, LONG right) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsButtonOfType(child, {BS_GROUPBOX})) continue;
        const RECT group = RectInDialog(child, dialog);
        RECT inside{};
        if (!IntersectRect(&inside, &group, &before) || !EqualRect(&inside, &before)) continue;
        const LONG groupRight = right + group.right - before.right;
        if (groupRight > group.right) SetWidth(child, group, groupRight - group.left);
    }
}

// A check box draws its mark, a gap of about half a character and its label;
// half a character more keeps the label clear of the edge.
LONG CheckBoxWidthNeeded(HWND checkBox, const std::wstring& label) {
    const HDC dc = GetDC(checkBox);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(checkBox, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(checkBox, dc);
    return GetSystemMetrics(SM_CXMENUCHECK) + metrics.tmAveCharWidth + extent.cx;
}

// The picture control; it has no identifier of its own.
HWND FindPicture(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) return child;
    return nullptr;
}

FontHandle CreateDisplayFont(int height, LONG weight) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    std::wcscpy(font.lfFaceName, L"Arial");
    return FontHandle(CreateFontIndirectW(&font));
}

// The system's own calculator, by its full path: a calc.exe in the working
// directory or on the search path is never started.
void StartSystemCalculator() {
    wchar_t systemDir[MAX_PATH];
    const UINT length = GetSystemDirectoryW(systemDir, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const std::wstring path = std::wstring(systemDir, length) + L"\\calc.exe";
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

}  // namespace

// In the order of the window's message map; the check boxes switch options
// (OnCommand).
MainDialog::CommandMap MainDialog::MakeCommandMap() {
    using D = CRQZStopwatchDlg;
    auto core = [](int id, void (D::*command)()) { return CommandRoute{id, command, nullptr}; };
    auto window = [](int id, void (MainDialog::*command)()) { return CommandRoute{id, nullptr, command}; };
    return {
        core(kIdStart, &D::OnBnClickedStart),
        core(kIdStop, &D::OnBnClickedStop),
        core(kIdReset, &D::OnBnClickedReset),
        window(kIdCalculator, &MainDialog::OnBnClickedCalculator),
        core(kIdClear, &D::OnBnClickedClear),
        core(kIdPause, &D::OnBnClickedPause),
        window(kIdAbout, &MainDialog::OnBnClickedAbout),
        core(kIdLogOpen, &D::OnBnClickedLogOpen),
        core(kIdLogDelete, &D::OnBnClickedLogDelete),
        window(kIdRules, &MainDialog::OnBnClickedRules),
        core(kIdCorrection, &D::OnBnClickedCorrection),
    };
}

MainDialog::MainDialog(HINSTANCE instance, const BuildVariant& build)
    : Dialog(instance, IDD_MAIN),
      m_build(build),
      m_commands(MakeCommandMap()),
      m_platform(*this, build.layout),
      m_core(m_platform),
      m_prognoseWindow(instance, m_platform, [this] { return m_core.GetPrognoseView(); }),
      m_hIcon(LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM))) {}

// Runs before the window is shown; returning true puts the focus on the first
// tab stop, the take-time button 1001.
bool MainDialog::OnInit() {
    try {
        return SetUp();
    } catch (...) {
        // Swallowed, it would leave a window half set up and no word why.
        MessageBoxW(Handle(), L"Beim Start ist ein unerwarteter Fehler aufgetreten. Das Programm wird beendet.",
                    L"Fehler", MB_OK | MB_ICONERROR);
        EndModal(IDABORT);
        return false;
    }
}

bool MainDialog::SetUp() {
    AddSystemMenuItems();
    SetWindowIcons();
    timeBeginPeriod(kClockResolutionMs);
    SetStartButtonIcon();
    SetUpSecondsBar();
    m_core.StartUp();
    m_prognoseWindow.Create(Handle());
    StartGpsReader();
    SetSpinRanges();
    const WindowScale scale = DialogScale(Handle(), m_build.unitsAt96Dpi);
    SetDisplayFonts(scale);
    ScaleLogo(scale);
    WidenCheckBoxes(scale);
    m_core.WarnIfSoundsMissing();
    return true;
}

void MainDialog::AddSystemMenuItems() {
    const HMENU systemMenu = GetSystemMenu(Handle(), FALSE);
    if (!systemMenu) return;
    const wchar_t* text = nullptr;
    // A length of zero is the string missing or empty; it is not terminated in place.
    const int length = LoadStringW(Instance(), IDS_ABOUT_MENU_ITEM, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0) return;
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, kSysCommandAbout, std::wstring(text, length).c_str());
    AppendMenuW(systemMenu, MF_STRING, kSysCommandReport, Cp1252ToWide(kReportMenuText).c_str());
    // Offered without a receiver too: the window then says "GPS aus".
    AppendMenuW(systemMenu, MF_STRING, kSysCommandPrognose, Cp1252ToWide(kPrognoseMenuText).c_str());
}

void MainDialog::SetWindowIcons() {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
}

void MainDialog::SetStartButtonIcon() {
    const HICON startIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(IDI_START));
    SendItemMessage(kIdStart, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(startIcon));
}

// A visual style would paint the bar in its own colour. A class list that
// names no style class leaves the bar drawn the classic way, in the colour
// given here, wherever styles are on (an empty list is ignored by some). The
// bar's border is measured again only when asked to; without that it loses it.
void MainDialog::SetUpSecondsBar() {
    const int bar = m_build.layout.secondsBar;
    SetWindowTheme(Item(bar), L" ", L" ");
    SetWindowPos(Item(bar), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    SendItemMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, kSecondsBarMax));
    SendItemMessage(bar, PBM_SETBARCOLOR, 0, kRed);
    SendItemMessage(bar, PBM_SETPOS, 0, 0);
}

// The positions that the settings gave lie inside the ranges and stay.
void MainDialog::SetSpinRanges() {
    SendItemMessage(kIdCountdownMinSpin, UDM_SETRANGE, 0, MAKELPARAM(kWaitingMinutes.max, kWaitingMinutes.min));
    SendItemMessage(kIdCountdownSecSpin, UDM_SETRANGE, 0, MAKELPARAM(kWaitingSeconds.max, kWaitingSeconds.min));
}

void MainDialog::SetDisplayFonts(WindowScale scale) {
    const DisplayFontHeights& heights = m_build.fontHeights;
    m_fontClock = CreateDisplayFont(scale.Of(heights.clock), kThinWeight);
    m_fontSetTime = CreateDisplayFont(scale.Of(heights.setTime), FW_DONTCARE);
    m_fontTarget = CreateDisplayFont(scale.Of(heights.target), FW_DONTCARE);
    const struct {
        int id;
        HFONT font;
    } fontOf[] = {
        {kIdClock, m_fontClock.get()},
        {kIdCountdownReadout, m_fontClock.get()},
        {kIdSecondsToTarget, m_fontTarget.get()},
        {kIdSetTime1, m_fontSetTime.get()},
        {kIdSetTime2, m_fontSetTime.get()},
    };
    // An edit makes its margins from a new font, and a large font's eat the
    // room its digits need; the set times keep the margins of the dialog's font.
    for (const auto& item : fontOf) {
        const LRESULT margins = SendItemMessage(item.id, EM_GETMARGINS, 0, 0);
        SendItemMessage(item.id, WM_SETFONT, reinterpret_cast<WPARAM>(item.font), TRUE);
        SendItemMessage(item.id, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, margins);
    }
}

// The dialog's own controls grow with its font; the picture keeps the
// bitmap's pixels unless it is given a larger copy.
void MainDialog::ScaleLogo(WindowScale scale) {
    if (scale.IsOne()) return;
    const HWND picture = FindPicture(Handle());
    const auto shown = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP size{};
    if (!picture || !GetObjectW(shown, sizeof size, &size)) return;
    m_logo.reset(static_cast<HBITMAP>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP,
                                                 scale.Of(size.bmWidth), scale.Of(size.bmHeight), 0)));
    if (!m_logo) return;
    const auto loadedByTemplate = reinterpret_cast<HBITMAP>(
        SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_logo.get())));
    if (loadedByTemplate && loadedByTemplate != m_logo.get()) DeleteObject(loadedByTemplate);
}

// The check mark grows with the pixels per inch in steps of its own, the
// label with the dialog's font: at a high DPI a label that fitted at 96 may
// not. Its check box grows to the right, as far as the window reaches, and the
// group box around it with it.
void MainDialog::WidenCheckBoxes(WindowScale scale) {
    if (scale.IsOne()) return;
    RECT client{};
    GetClientRect(Handle(), &client);
    for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsButtonOfType(child, {BS_CHECKBOX, BS_AUTOCHECKBOX})) continue;
        const RECT rect = RectInDialog(child, Handle());
        const LONG needed = CheckBoxWidthNeeded(child, ItemText(GetDlgCtrlID(child)));
        const LONG width = std::min(needed, client.right - rect.left);
        if (width <= rect.right - rect.left) continue;
        SetWidth(child, rect, width);
        WidenGroupsAround(Handle(), rect, rect.left + width);
    }
}

bool MainDialog::OnCommand(int code, int id, HWND /*control*/) {
    // Typing and the spin arrows both change the field's text.
    if (code == EN_CHANGE && IsWaitingTimeField(id)) {
        m_core.OnWaitingTimeEdited(m_platform.SpinReading(WaitingField::Minutes),
                                   m_platform.SpinReading(WaitingField::Seconds));
        return true;
    }
    // OK and Cancel (Enter without a default button, Esc) would end the dialog
    // unasked; this window has no such buttons, so they are ignored here.
    if (code != BN_CLICKED) return false;
    if (const std::optional<Option> option = OptionOfControl(id, m_build.layout)) {
        m_core.OnOptionSwitched(*option, m_platform.TakeOptionClick(*option));
        return true;
    }
    for (const CommandRoute& route : m_commands) {
        if (route.id != id) continue;
        if (route.coreCommand)
            (m_core.*route.coreCommand)();
        else
            (this->*route.windowCommand)();
        return true;
    }
    return false;
}

void MainDialog::OnTimer(UINT_PTR timerId) {
    m_core.OnTimer(static_cast<unsigned>(timerId));
    if (m_gpsReader) m_gpsReader->SetSessionRunning(m_core.IsSessionRunning());
}

void MainDialog::StartGpsReader() {
    const GpsSettings& gps = m_core.GpsSettingsInUse();
    if (gps.On())
        m_gpsReader =
            std::make_unique<GpsReader>(Handle(), gps.port, gps.baud, gps.setup, m_core.IsSessionRunning());
}

// Each sentence reaches the core with the clock reading of its arrival, and
// the link's status with them: the core shows both in the caption. The
// Prognose changes with the fixes: its window opens by itself when a
// confirmation lap with a reference starts.
void MainDialog::OnGpsSentences() {
    if (!m_gpsReader) return;
    m_core.OnGpsLinkState(m_gpsReader->LinkStatus());
    for (const StampedSentence& sentence : m_gpsReader->TakeSentences())
        m_core.OnGpsSentence(sentence.text, sentence.arrivalClock);
    if (m_core.TakePrognoseWindowOpening()) m_prognoseWindow.Open(false);
    m_prognoseWindow.Refresh();
}

// The options are saved on every request; only a Yes ends the program.
bool MainDialog::OnClose() {
    m_core.SaveSettings();
    if (m_core.ConfirmExit()) {
        timeEndPeriod(kClockResolutionMs);
        m_gpsReader.reset();
        EndModal(IDOK);
    }
    return true;
}

bool MainDialog::OnSysCommand(WPARAM command) {
    switch (command & kSysCommandMask) {
    case kSysCommandAbout:
        OnBnClickedAbout();
        return true;
    case kSysCommandReport:
        m_core.OnReport();
        return true;
    case kSysCommandPrognose:
        m_prognoseWindow.Open(true);
        return true;
    }
    return false;
}

// The reader thread's sentences arrive; a program the shell started failed;
// the system menu is about to open: "Auswertung" is offered only while no
// session runs.
LRESULT MainDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kGpsSentencesMessage) {
        OnGpsSentences();
        return TRUE;
    }
    if (message == kShellProgramFailedMessage) {
        const std::unique_ptr<std::string> name(reinterpret_cast<std::string*>(lParam));
        m_core.OnShellOpenFailed(*name);
        return TRUE;
    }
    if (message == WM_INITMENUPOPUP && HIWORD(lParam))
        EnableMenuItem(reinterpret_cast<HMENU>(wParam), kSysCommandReport,
                       MF_BYCOMMAND | (m_core.IsReportOffered() ? MF_ENABLED : MF_GRAYED));
    return Dialog::OnMessage(message, wParam, lParam);
}

// Minimised, the window shows its icon centred.
bool MainDialog::OnPaint() {
    if (!IsIconic(Handle())) return false;
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle(), &paint);
    SendMessageW(Handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(Handle(), &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(Handle(), &paint);
    return true;
}

// Only the text colour changes; the background stays the system's.
HBRUSH MainDialog::OnCtlColor(UINT message, HDC dc, HWND control) {
    const std::optional<COLORREF> color = TextColorOf(GetDlgCtrlID(control));
    if (!color) return nullptr;
    const HBRUSH brush = DefaultCtlColor(message, dc, control);
    SetTextColor(dc, *color);
    return brush;
}

// Decided at every paint, so the total time turns red with the first text that
// shows the limit reached.
std::optional<COLORREF> MainDialog::TextColorOf(int id) const {
    if (id == kIdTotalTime) return m_core.IsDrivingTimeExceeded() ? kRed : kBlack;
    for (const TextColor& entry : kTextColors)
        if (entry.id == id) return entry.color;
    return std::nullopt;
}

// Key-downs reach the stopwatch before any control, so Space takes time
// whichever control has the focus, also while the Prognose window has it,
// and Esc never closes the window.
bool MainDialog::PreTranslateMessage(MSG& message) {
    if (message.message != WM_KEYDOWN || !IsOwnWindow(message.hwnd)) return false;
    return m_core.OnKeyDown(static_cast<unsigned>(message.wParam));
}

bool MainDialog::IsOwnWindow(HWND window) const {
    return window == Handle() || IsChild(Handle(), window) || (window && window == m_prognoseWindow.Handle());
}

void MainDialog::OnBnClickedCalculator() { StartSystemCalculator(); }

void MainDialog::OnBnClickedRules() { Dialog(Instance(), IDD_RULES).RunModal(Handle()); }

void MainDialog::OnBnClickedAbout() { CAboutDlg(Instance()).RunModal(Handle()); }

}  // namespace lapwatch
