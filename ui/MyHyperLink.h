#pragma once
// A static text of a dialog turned into a web link: underlined, blue, red
// while the mouse is over it, dark blue once clicked, with a hand cursor and a
// tooltip. A click opens the target through the shell.
//
// The owning dialog hands on what concerns the link: the messages of its
// modal loop (for the tooltip), the control's colour request and its click.

#include <windows.h>

#include <string>

#include "ui/Handles.h"

namespace lapwatch {

class CMyHyperLink {
public:
    CMyHyperLink() = default;
    ~CMyHyperLink();
    CMyHyperLink(const CMyHyperLink&) = delete;
    CMyHyperLink& operator=(const CMyHyperLink&) = delete;

    // Takes over the static control: makes it report clicks, underlines its
    // font, loads the hand cursor and registers the tooltip with an empty text.
    void Attach(HWND control);
    HWND Handle() const { return m_hwnd; }

    void SetLinkTarget(std::wstring target) { m_strLinkTarget = std::move(target); }
    void AllowToolTip(bool allow) { m_bToolTipOn = allow; }
    // Dropped while the tooltip is not allowed.
    void SetToolTipText(const std::wstring& text);
    void SetLinkColor(COLORREF color) { m_crLink = color; }
    void SetHoverColor(COLORREF color) { m_crHover = color; }

    // Lets the tooltip see the mouse over the link.
    void RelayToToolTip(const MSG& message) const;
    // The control paints its text in the colour of its state on the dialog's background.
    HBRUSH CtlColor(HDC dc) const;
    void OnLinkClicked();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Detach();
    void UnderlineFont();
    void CreateToolTip();
    void OnMouseMove(POINT point);
    void RedrawNow() const;

    HWND m_hwnd = nullptr;
    WNDPROC m_staticProc = nullptr;

    CursorHandle m_hHandCursor;
    bool m_bToolTipOn = false;
    bool m_bMouseOver = false;
    bool m_bVisited = false;
    FontHandle m_fontUnderline;
    HWND m_toolTip = nullptr;
    std::wstring m_strLinkTarget;
    COLORREF m_crHover = RGB(255, 0, 0);
    COLORREF m_crLink = RGB(0, 0, 255);
    static constexpr COLORREF kVisitedColor = RGB(5, 34, 143);  // no setter
};

}  // namespace lapwatch
