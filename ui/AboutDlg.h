#pragma once
// The About box: version, notes on the figures and three web links.

#include <array>
#include <iterator>

#include "ui/Dialog.h"
#include "ui/MyHyperLink.h"

namespace lapwatch {

class CAboutDlg final : public Dialog {
public:
    explicit CAboutDlg(HINSTANCE instance);

    static constexpr size_t kLinkCount = 3;

private:
    bool OnInit() override;
    bool OnCommand(int code, int id, HWND control) override;
    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override;
    bool PreTranslateMessage(MSG& message) override;
    CMyHyperLink* LinkOf(HWND control);

    std::array<CMyHyperLink, kLinkCount> m_links;
};

}  // namespace lapwatch
