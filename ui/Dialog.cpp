#include "ui/Dialog.h"

#include <algorithm>

namespace lapwatch {
namespace {

// Keeps the owner disabled while a modal dialog runs, even if the loop is left
// by an exception, and gives it back before the dialog window goes, so that
// the owner takes the activation.
class OwnerDisabled {
public:
    explicit OwnerDisabled(HWND owner) : m_owner(owner && IsWindowEnabled(owner) ? owner : nullptr) {
        if (m_owner) EnableWindow(m_owner, FALSE);
    }
    ~OwnerDisabled() {
        if (m_owner) EnableWindow(m_owner, TRUE);
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    HWND m_owner;
};

RECT WindowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Where a window of this size centred on the area lies, kept inside the work
// area so that its caption stays within reach.
POINT CentredOrigin(const RECT& window, const RECT& area, const RECT& workArea) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    LONG x = area.left + (area.right - area.left - width) / 2;
    LONG y = area.top + (area.bottom - area.top - height) / 2;
    x = std::max(workArea.left, std::min(x, workArea.right - width));
    y = std::max(workArea.top, std::min(y, workArea.bottom - height));
    return POINT{x, y};
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

}  // namespace

Dialog::Dialog(HINSTANCE instance, int templateId) : m_instance(instance), m_templateId(templateId) {}

Dialog::~Dialog() { Destroy(); }

INT_PTR Dialog::RunModal(HWND owner) {
    m_modalEnded = false;
    m_modalResult = -1;
    if (!CreateFromTemplate(m_instance, m_templateId, owner)) return -1;
    {
        OwnerDisabled ownerDisabled(owner);
        if (!m_modalEnded) {
            ShowWindow(Handle(), SW_SHOW);
            RunMessageLoop();
        }
    }
    Destroy();
    return m_modalResult;
}

// Our templates leave the window at the top left corner of the screen: a
// dialog with an owner goes over the middle of the owner, the main window into the
// middle of its monitor's work area. Done before a template's WS_VISIBLE
// shows the window, so that it never shows in the corner first.
void Dialog::PlaceCentred() const {
    const HWND dialog = Handle();
    if (GetWindowLongW(dialog, GWL_STYLE) & DS_CENTER) return;
    const HWND owner = GetWindow(dialog, GW_OWNER);
    const RECT workArea = WorkAreaOf(owner ? owner : dialog);
    const POINT origin = CentredOrigin(WindowRectOf(dialog), owner ? WindowRectOf(owner) : workArea, workArea);
    SetWindowPos(dialog, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::RunMessageLoop() {
    MSG message;
    while (!m_modalEnded && Handle()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // WM_QUIT belongs to whoever runs the outermost loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (PreTranslatedSafely(message) || IsDialogMessageW(Handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Exceptions must not end the program from inside the message loop: a key
// press whose command failed is dropped, as if the command had taken it.
bool Dialog::PreTranslatedSafely(MSG& message) {
    try {
        return PreTranslateMessage(message);
    } catch (...) {
        return true;
    }
}

void Dialog::EndModal(INT_PTR result) {
    m_modalResult = result;
    m_modalEnded = true;
    // Wakes our loop when the request came from a nested one (a message box).
    PostMessageW(Handle(), WM_NULL, 0, 0);
}

LRESULT Dialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const bool focusFirstTabStop = OnInit();
        PlaceCentred();
        return focusFirstTabStop;
    }
    case WM_COMMAND:
        return OnCommand(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    case WM_CLOSE:
        return OnClose();
    case WM_SYSCOMMAND:
        return OnSysCommand(wParam);
    case WM_PAINT:
        return OnPaint();
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return reinterpret_cast<INT_PTR>(
            OnCtlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(OnQueryDragIcon());
    // The controls go with the window.
    case WM_NCDESTROY:
        m_items.clear();
        return FALSE;
    default:
        return FALSE;
    }
}

bool Dialog::OnCommand(int /*code*/, int id, HWND /*control*/) {
    if (id != IDOK && id != IDCANCEL) return false;
    EndModal(id);
    return true;
}

HBRUSH Dialog::DefaultCtlColor(UINT message, HDC dc, HWND control) const {
    return reinterpret_cast<HBRUSH>(
        DefWindowProcW(Handle(), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
}

HWND Dialog::Item(int id) const {
    if (id < 0) return GetDlgItem(Handle(), id);
    const size_t index = static_cast<size_t>(id);
    if (index >= m_items.size()) m_items.resize(index + 1, nullptr);
    if (!m_items[index]) m_items[index] = GetDlgItem(Handle(), id);
    return m_items[index];
}

LRESULT Dialog::SendItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageW(Item(id), message, wParam, lParam);
}

std::wstring Dialog::ItemText(int id) const {
    const HWND item = Item(id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Dialog::SetItemText(int id, const std::wstring& text) const { SetWindowTextW(Item(id), text.c_str()); }

int Dialog::ItemCheckState(int id) const { return static_cast<int>(SendItemMessage(id, BM_GETCHECK, 0, 0)); }

void Dialog::SetItemCheckState(int id, int state) const {
    SendItemMessage(id, BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

void Dialog::EnableItem(int id, bool enable) const { EnableWindow(Item(id), enable); }

void Dialog::ShowItem(int id, bool show) const { ShowWindow(Item(id), show ? SW_SHOW : SW_HIDE); }

void Dialog::FocusItem(int id) const { SetFocus(Item(id)); }

}  // namespace lapwatch
