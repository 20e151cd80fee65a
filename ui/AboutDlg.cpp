#include "ui/AboutDlg.h"

#include <string>

#include "ui/ControlIds.h"
#include "ui/res/resource.h"

namespace lapwatch {
namespace {

struct LinkSetup {
    int id;
    const wchar_t* target;  // nullptr: the address that the control shows
    const wchar_t* toolTip;
};

constexpr LinkSetup kLinks[] = {
    {kIdAboutMakerLink, nullptr, L"Hier klicken um die Webseite von Tavrin aufzurufen"},
    {kIdAboutRqzLink, nullptr, L"Hier klicken um zur offiziellen RQZ-Webseite zu gelangen"},
    {kIdAboutDownloadLink, L"https://www.tavrin.test/rqz-stopwatch/download",
     L"Hier klicken um die neueste Programmversion herunterzuladen"},
};
static_assert(std::size(kLinks) == CAboutDlg::kLinkCount);

// The links show short addresses; the shell needs the scheme to know it is one.
std::wstring FullAddress(const std::wstring& shown) {
    return shown.find(L"://") == std::wstring::npos ? L"https://" + shown : shown;
}

constexpr COLORREF kLinkColor = RGB(0, 0, 255);
constexpr COLORREF kHoverColor = RGB(255, 0, 0);

}  // namespace

CAboutDlg::CAboutDlg(HINSTANCE instance) : Dialog(instance, IDD_ABOUT) {}

bool CAboutDlg::OnInit() {
    for (size_t i = 0; i < kLinkCount; ++i) {
        const LinkSetup& setup = kLinks[i];
        CMyHyperLink& link = m_links[i];
        link.Attach(Item(setup.id));
        link.SetLinkTarget(setup.target ? setup.target : FullAddress(ItemText(setup.id)));
        link.AllowToolTip(true);
        link.SetToolTipText(setup.toolTip);
        link.SetLinkColor(kLinkColor);
        link.SetHoverColor(kHoverColor);
    }
    return true;
}

// A click on a link arrives as STN_CLICKED from its static. The second click
// of a double-click comes as STN_DBLCLK and must not open the target again.
bool CAboutDlg::OnCommand(int code, int id, HWND control) {
    if (CMyHyperLink* link = LinkOf(control)) {
        if (code == STN_CLICKED) link->OnLinkClicked();
        return true;
    }
    return Dialog::OnCommand(code, id, control);
}

HBRUSH CAboutDlg::OnCtlColor(UINT /*message*/, HDC dc, HWND control) {
    const CMyHyperLink* link = LinkOf(control);
    return link ? link->CtlColor(dc) : nullptr;
}

bool CAboutDlg::PreTranslateMessage(MSG& message) {
    for (const CMyHyperLink& link : m_links) link.RelayToToolTip(message);
    return false;
}

CMyHyperLink* CAboutDlg::LinkOf(HWND control) {
    if (!control) return nullptr;
    for (CMyHyperLink& link : m_links)
        if (link.Handle() == control) return &link;
    return nullptr;
}

}  // namespace lapwatch
