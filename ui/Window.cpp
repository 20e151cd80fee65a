#include "ui/Window.h"

namespace lapwatch {
namespace {

Window* ObjectOf(HWND hwnd) { return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

bool IsDialog(HWND hwnd) {
    return GetClassLongPtrW(hwnd, GCW_ATOM) == reinterpret_cast<ULONG_PTR>(WC_DIALOG);
}

// A dialog's first messages (WM_SETFONT, the controls' notifications) come
// before WM_INITDIALOG, a window's WM_GETMINMAXINFO before WM_NCCREATE: no
// object is there yet. A dialog procedure leaves a message to the dialog
// manager by returning FALSE; a window procedure hands it on itself.
LRESULT DefaultBeforeAttached(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return IsDialog(hwnd) ? FALSE : DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

Window::~Window() { Detach(); }

void Window::RegisterOwnClass(WNDCLASSEXW windowClass) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Procedure<LRESULT>;
    RegisterClassExW(&windowClass);
}

bool Window::CreateOfClass(const wchar_t* className, const std::wstring& caption, DWORD style, SIZE size,
                           HWND owner, HINSTANCE instance) {
    return CreateWindowExW(0, className, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy,
                           owner, nullptr, instance, this) != nullptr;
}

bool Window::CreateFromTemplate(HINSTANCE instance, int templateId, HWND owner) {
    return CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId), owner, &Procedure<INT_PTR>,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

// The object is in place before the first message through our procedure.
void Window::Subclass(HWND control) {
    Attach(control);
    m_controlProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure<LRESULT>)));
}

void Window::Destroy() {
    if (m_hwnd) DestroyWindow(m_hwnd);
}

LRESULT Window::DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_controlProcedure ? CallWindowProcW(m_controlProcedure, m_hwnd, message, wParam, lParam)
                              : DefWindowProcW(m_hwnd, message, wParam, lParam);
}

void Window::Attach(HWND hwnd) {
    m_hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// A subclassed control gets its own procedure back.
void Window::Detach() {
    if (!m_hwnd) return;
    if (m_controlProcedure)
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_controlProcedure));
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    m_hwnd = nullptr;
    m_controlProcedure = nullptr;
}

template <typename Result>
Result CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        if (auto* created = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams))
            created->Attach(hwnd);
    } else if (message == WM_INITDIALOG) {
        reinterpret_cast<Window*>(lParam)->Attach(hwnd);
    }
    Window* window = ObjectOf(hwnd);
    if (!window) return static_cast<Result>(DefaultBeforeAttached(hwnd, message, wParam, lParam));
    LRESULT result;
    // Exceptions must not unwind through the system's code.
    try {
        result = window->OnMessage(message, wParam, lParam);
    } catch (...) {
        result = window->DefaultMessage(message, wParam, lParam);
    }
    // The window's last message: no later one may find the object.
    if (message == WM_NCDESTROY) window->Detach();
    return static_cast<Result>(result);
}

}  // namespace lapwatch
