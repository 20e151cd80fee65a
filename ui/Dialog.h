#pragma once
// A thin layer over the system's dialog manager. The window base's procedure
// hands every message to OnMessage, which feeds the small typed handlers
// below. Controls are addressed by identifier. A dialog comes up centred over
// its owner, one without an owner on the work area of its monitor.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/Window.h"

namespace lapwatch {

class Dialog : public Window {
public:
    Dialog(HINSTANCE instance, int templateId);
    ~Dialog() override;

    // Creates the window from the template, disables the owner and runs a
    // message loop of our own until EndModal, so that PreTranslateMessage sees
    // each message before the controls and the dialog manager do. Returns the
    // result given to EndModal, or -1 when the window could not be created.
    INT_PTR RunModal(HWND owner);

    HINSTANCE Instance() const { return m_instance; }

    // Typed helpers by control identifier.
    // The handle is looked up once: a look-up is a round trip to the window
    // server under Wine, and the controls live as long as the dialog.
    HWND Item(int id) const;
    LRESULT SendItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const;
    std::wstring ItemText(int id) const;
    void SetItemText(int id, const std::wstring& text) const;
    int ItemCheckState(int id) const;
    void SetItemCheckState(int id, int state) const;
    void EnableItem(int id, bool enable) const;
    void ShowItem(int id, bool show) const;
    void FocusItem(int id) const;

protected:
    void EndModal(INT_PTR result);

    // Handles one message; the return value is the dialog procedure's: TRUE
    // when handled, or the result itself for the messages that return one
    // directly (WM_CTLCOLOR*, WM_QUERYDRAGICON, WM_INITDIALOG).
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // FALSE: the dialog manager does the default handling when its dialog procedure returns that.
    LRESULT DefaultMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) override { return FALSE; }

    // True lets the dialog manager put the focus on the first tab stop.
    virtual bool OnInit() { return true; }
    // A command from a control, a menu or an accelerator; true when handled.
    // OK and Cancel (Enter, Esc) end the dialog unless a subclass says otherwise.
    virtual bool OnCommand(int code, int id, HWND control);
    virtual void OnTimer(UINT_PTR /*timerId*/) {}
    // False leaves the close request to the dialog manager, which turns it into Cancel.
    virtual bool OnClose() { return false; }
    virtual bool OnSysCommand(WPARAM /*command*/) { return false; }
    virtual bool OnPaint() { return false; }
    // WM_CTLCOLORSTATIC or WM_CTLCOLOREDIT; a null brush leaves the colours to the default.
    virtual HBRUSH OnCtlColor(UINT /*message*/, HDC /*dc*/, HWND /*control*/) { return nullptr; }
    virtual HICON OnQueryDragIcon() { return nullptr; }
    // Sees each message of the modal loop before it is dispatched; true consumes it.
    virtual bool PreTranslateMessage(MSG& /*message*/) { return false; }

    // The colours and brush the system would give a control.
    HBRUSH DefaultCtlColor(UINT message, HDC dc, HWND control) const;

private:
    void PlaceCentred() const;
    void RunMessageLoop();
    bool PreTranslatedSafely(MSG& message);

    HINSTANCE m_instance;
    int m_templateId;
    mutable std::vector<HWND> m_items;  // by control identifier
    bool m_modalEnded = false;
    INT_PTR m_modalResult = 0;
};

}  // namespace lapwatch
