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
    Detach();
}

void CMyHyperLink::Attach(HWND control) {
    m_hwnd = control;
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_staticProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CMyHyperLink::WindowProc)));

    // Without SS_NOTIFY a static lets the mouse through and reports no clicks.
    SetWindowLongPtrW(m_hwnd, GWL_STYLE, GetWindowLongPtrW(m_hwnd, GWL_STYLE) | SS_NOTIFY);
    UnderlineFont();
    m_hHandCursor = LoadHandCursor();
    CreateToolTip();
}

// Gives the static its own window procedure back; the tooltip, owned by the
// static, goes with it.
void CMyHyperLink::Detach() {
    if (!m_hwnd) return;
    SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_staticProc));
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    m_hwnd = nullptr;
    m_toolTip = nullptr;
}

// The dialog's font with an underline; face, size and weight stay.
void CMyHyperLink::UnderlineFont() {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(m_hwnd, WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    if (!GetObjectW(font, sizeof logFont, &logFont)) return;
    logFont.lfUnderline = TRUE;
    m_fontUnderline.reset(CreateFontIndirectW(&logFont));
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontUnderline.get()), TRUE);
}

// TTS_ALWAYSTIP shows the tip also while the dialog is not the active window.
void CMyHyperLink::CreateToolTip() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(m_hwnd, GWLP_HINSTANCE));
    m_toolTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd, nullptr, instance, nullptr);
    if (!m_toolTip) return;
    TOOLINFOW tool = ToolOf(m_hwnd);
    GetClientRect(m_hwnd, &tool.rect);
    tool.lpszText = const_cast<LPWSTR>(L"");
    SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ShowWindow(m_toolTip, SW_HIDE);
}

void CMyHyperLink::SetToolTipText(const std::wstring& text) {
    if (!m_bToolTipOn || !m_toolTip) return;
    TOOLINFOW tool = ToolOf(m_hwnd);
    tool.lpszText = const_cast<LPWSTR>(text.c_str());
    SendMessageW(m_toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CMyHyperLink::RelayToToolTip(const MSG& message) const {
    if (m_toolTip && message.hwnd == m_hwnd)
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
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

// Hover: the capture keeps the moves coming until the mouse leaves the link.
void CMyHyperLink::OnMouseMove(POINT point) {
    if (m_bMouseOver) {
        RECT client;
        GetClientRect(m_hwnd, &client);
        if (PtInRect(&client, point)) return;
        m_bMouseOver = false;
        ReleaseCapture();
        RedrawNow();
    } else {
        m_bMouseOver = true;
        RedrawNow();
        SetCapture(m_hwnd);
    }
}

void CMyHyperLink::RedrawNow() const { RedrawWindow(m_hwnd, nullptr, nullptr, kRedrawNow); }

LRESULT CALLBACK CMyHyperLink::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* link = reinterpret_cast<CMyHyperLink*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    const WNDPROC staticProc = link->m_staticProc;
    switch (message) {
    case WM_MOUSEMOVE: {
        const LRESULT result = CallWindowProcW(staticProc, hwnd, message, wParam, lParam);
        link->OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return result;
    }
    case WM_SETCURSOR:
        SetCursor(link->m_hHandCursor.get());
        return TRUE;
    case WM_NCDESTROY:
        link->Detach();
        break;
    default:
        break;
    }
    return CallWindowProcW(staticProc, hwnd, message, wParam, lParam);
}

}  // namespace lapwatch
