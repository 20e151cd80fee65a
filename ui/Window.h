#pragma once
// The base of our hand-made windows: a dialog from a template, a window of a
// class of our own, a control of the system's that we subclass. One window
// procedure finds the object through the window's user data and hands every
// message to OnMessage. The object is stored there when the window is created
// (WM_NCCREATE's CREATESTRUCT for a window of our class, WM_INITDIALOG's
// LPARAM for a dialog) or when a control is subclassed, and taken out at
// WM_NCDESTROY. Exceptions stop at the procedure: a message whose handler
// throws gets the default handling.

#include <windows.h>

#include <string>

namespace lapwatch {

class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null before creation and after the window is gone.
    HWND Handle() const { return m_hwnd; }

protected:
    Window() = default;

    // Registers a class whose windows this layer serves, unless a class of
    // that name is there already; lpfnWndProc is set here.
    static void RegisterOwnClass(WNDCLASSEXW windowClass);
    // A window of such a class, at the place the system picks. False when it
    // could not be created.
    bool CreateOfClass(const wchar_t* className, const std::wstring& caption, DWORD style, SIZE size, HWND owner,
                       HINSTANCE instance);
    // A dialog from a template; it sees its messages from WM_INITDIALOG on.
    bool CreateFromTemplate(HINSTANCE instance, int templateId, HWND owner);
    // Takes over the messages of a control the system created; what OnMessage
    // leaves to DefaultMessage reaches the control's own procedure, which it
    // gets back when this object or the control goes.
    void Subclass(HWND control);
    void Destroy();

    // Handles one message. The return value is the window procedure's; for a
    // dialog, the dialog procedure's (see Dialog).
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // What a message gets that OnMessage does not handle: the control's own
    // procedure for a subclassed control, the system's default otherwise.
    virtual LRESULT DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The system calls a dialog procedure with a result type of its own,
    // which differs from a window procedure's on 32-bit Windows.
    template <typename Result>
    static Result CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND hwnd);
    void Detach();

    HWND m_hwnd = nullptr;
    WNDPROC m_controlProcedure = nullptr;  // of a subclassed control
};

}  // namespace lapwatch
