#include "ui/MyHyperLink.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

namespace lapwatch {
namespace {

constexpr UINT_PTR kToolId = 1001;
constexpr WORD kHelpProgramHandCursor = 106;
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// The help program is only read for its cursor, never run: loading it as a
// resource image executes none of its code. The copy stays valid after the
// module is released; the system's hand stands in where the program is missing.
CursorHandle LoadHandCursor() {
    wchar_t windowsDir[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windowsDir, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        const std::wstring path = std::wstring(windowsDir, length) + L"\\Winhlp32.exe";
        if (HMODULE help = LoadLibraryExW(path.c_str(), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {
            const HCURSOR cursor = LoadCursorW(help, MAKEINTRESOURCEW(kHelpProgramHandCursor));
            CursorHandle copy(cursor ? CopyCursor(cursor) : nullptr);
            FreeLibrary(help);
            if (copy) return copy;
        }
    }
    return CursorHandle(CopyCursor(LoadCursorW(nullptr, IDC_HAND)));
}

TOOLINFOW ToolOf(HWND control) {
    TOOLINFOW tool{};
    // The size that the common controls without a version-6 manifest accept.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = control;
    tool.uId = kToolId;
    return tool;
}

}  // namespace

CMyHyperLink::~CMyHyperLink() {
    if (m_toolTip) DestroyWindow(m_toolTip);
}

void CMyHyperLink::Attach(HWND control) {
    Subclass(control);
    // Without SS_NOTIFY a static lets the mouse through and reports no clicks.
    SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | SS_NOTIFY);
    UnderlineFont();
    m_hHandCursor = LoadHandCursor();
    CreateToolTip();
}

// The dialog's font with an underline; face, size and weight stay.
void CMyHyperLink::UnderlineFont() {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    if (!GetObjectW(font, sizeof logFont, &logFont)) return;
    logFont.lfUnderline = TRUE;
    m_fontUnderline.reset(CreateFontIndirectW(&logFont));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(m_fontUnderline.get()), TRUE);
}

// TTS_ALWAYSTIP shows the tip also while the dialog is not the active window.
void CMyHyperLink::CreateToolTip() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Handle(), GWLP_HINSTANCE));
    m_toolTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, instance, nullptr);
    if (!m_toolTip) return;
    TOOLINFOW tool = ToolOf(Handle());
    GetClientRect(Handle(), &tool.rect);
    tool.lpszText = const_cast<LPWSTR>(L"");
    SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ShowWindow(m_toolTip, SW_HIDE);
}

void CMyHyperLink::SetToolTipText(const std::wstring& text) {
    if (!m_bToolTipOn || !m_toolTip) return;
    TOOLINFOW tool = ToolOf(Handle());
    tool.lpszText = const_cast<LPWSTR>(text.c_str());
    SendMessageW(m_toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CMyHyperLink::RelayToToolTip(const MSG& message) const {
    if (m_toolTip && message.hwnd == Handle())
        SendMessageW(m_toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

HBRUSH CMyHyperLink::CtlColor(HDC dc) const {
    SetTextColor(dc, m_bVisited ? kVisitedColor : m_bMouseOver ? m_crHover : m_crLink);
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

// The link turns visited whether or not the shell could open the target.
void CMyHyperLink::OnLinkClicked() {
    ShellExecuteW(nullptr, L"open", m_strLinkTarget.c_str(), nullptr, nullptr, SW_SHOWMINIMIZED);
    m_bVisited = true;
    InvalidateRect(Handle(), nullptr, TRUE);
}

// Hover: the capture keeps the moves coming until the mouse leaves the link.
void CMyHyperLink::OnMouseMove(POINT point) {
    if (m_bMouseOver) {
        RECT client;
        GetClientRect(Handle(), &client);
        if (PtInRect(&client, point)) return;
        m_bMouseOver = false;
        ReleaseCapture();
        RedrawNow();
    } else {
        m_bMouseOver = true;
        RedrawNow();
        SetCapture(Handle());
    }
}

void CMyHyperLink::RedrawNow() const { RedrawWindow(Handle(), nullptr, nullptr, kRedrawNow); }

LRESULT CMyHyperLink::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE: {
        const LRESULT result = DefaultMessage(message, wParam, lParam);
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return result;
    }
    case WM_SETCURSOR:
        SetCursor(m_hHandCursor.get());
        return TRUE;
    // The tooltip, owned by the static, has gone with it.
    case WM_NCDESTROY:
        m_toolTip = nullptr;
        break;
    default:
        break;
    }
    return DefaultMessage(message, wParam, lParam);
}

}  // namespace lapwatch
