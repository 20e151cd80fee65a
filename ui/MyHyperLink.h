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
#include "ui/Window.h"

namespace lapwatch {

class CMyHyperLink final : public Window {
public:
    CMyHyperLink() = default;
    ~CMyHyperLink() override;

    // Takes over the static control: makes it report clicks, underlines its
    // font, loads the hand cursor and registers the tooltip with an empty text.
    // The static gets its own procedure back when the link or the static goes.
    void Attach(HWND control);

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
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void UnderlineFont();
    void CreateToolTip();
    void OnMouseMove(POINT point);
    void RedrawNow() const;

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
