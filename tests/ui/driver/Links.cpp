// The About box's links turn red while the mouse is over them, open full https
// addresses, and each click opens its target once: the second click of a
// double-click does not open it again.
// The launches are observed through the shell itself: a stand-in for the web
// browser (BrowserStandIn.h) records every address the program opens.

#include <algorithm>
#include <filesystem>
#include <vector>

#include "BrowserStandIn.h"
#include "Canvas.h"
#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {


struct Link {
    int id;
    const wchar_t* target;
};

constexpr Link kLinks[]{
    {kIdAboutMakerLink, L"https://www.tavrin.test"},
    {kIdAboutRqzLink, L"https://rqz.test"},
    {kIdAboutDownloadLink, L"https://www.tavrin.test/rqz-stopwatch/download"},
};

// A press and release of the left button on the link, as the system delivers them.
void Click(HWND link) {
    PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// A static has CS_DBLCLKS: the second press of a double-click comes as WM_LBUTTONDBLCLK.
void DoubleClick(HWND link) {
    Click(link);
    PostMessageW(link, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// The link colours of the About box, as the screen's pixels give them.
constexpr DWORD kLinkColour = 0x0000FF;
constexpr DWORD kHoverColour = 0xFF0000;

// Whether some pixel of the link on the screen, of its text or its underline,
// has that colour.
bool ShowsColour(HWND link, DWORD colour) {
    RECT rect{};
    GetWindowRect(link, &rect);
    Canvas canvas(rect.right - rect.left, rect.bottom - rect.top);
    canvas.CopyFromScreen(POINT{rect.left, rect.top});
    return canvas.InkRows([colour](DWORD pixel) { return pixel == colour; }) > 0;
}

void MoveMouseOver(HWND link, int x, int y) {
    PostMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// The link's own window procedure follows the mouse: red over the link, blue
// again once it has left. Before any click: a visited link stays dark blue.
void CheckHoverColour(TestRun& run, HWND about) {
    const HWND link = GetDlgItem(about, kLinks[0].id);
    const std::wstring name = L"link " + std::to_wstring(kLinks[0].id);
    MoveMouseOver(link, 2, 2);
    run.report.Check(WaitUntil([&] { return ShowsColour(link, kHoverColour); }, timeout::kVisibleEffect),
                     name + L" turns red while the mouse is over it");
    MoveMouseOver(link, -10, -10);
    run.report.Check(WaitUntil([&] { return ShowsColour(link, kLinkColour) && !ShowsColour(link, kHoverColour); },
                               timeout::kVisibleEffect),
                     name + L" turns blue again when the mouse has left it");
}

std::vector<std::wstring> LaunchesAfter(const BrowserStandIn& browser, size_t earlier) {
    const std::vector<std::wstring> all = browser.Launches();
    return std::vector<std::wstring>(
        all.begin() + static_cast<std::ptrdiff_t>(std::min(earlier, all.size())), all.end());
}

// Waits until the address has been opened since `earlier` launches, and until
// every stand-in started before it has written its line.
std::vector<std::wstring> WaitForLaunchOf(const BrowserStandIn& browser, size_t earlier,
                                          const std::wstring& target) {
    WaitUntil(
        [&] {
            const std::vector<std::wstring> since = LaunchesAfter(browser, earlier);
            return std::find(since.begin(), since.end(), target) != since.end();
        },
        timeout::kWindowAppears);  // the first launch starts the shell's machinery and a program
    browser.WaitUntilAllWritten();
    return LaunchesAfter(browser, earlier);
}

std::wstring Joined(const std::vector<std::wstring>& launches) {
    std::wstring text;
    for (const std::wstring& launch : launches) text += (text.empty() ? L"" : L", ") + launch;
    return L"opened: " + (text.empty() ? L"nothing" : text);
}

void CheckEachLinkOpensItsAddress(TestRun& run, const BrowserStandIn& browser, HWND about) {
    for (const Link& link : kLinks) {
        const std::wstring name = L"link " + std::to_wstring(link.id);
        const std::wstring shown = ControlText(about, link.id);
        run.report.Check(shown.find(L"://") == std::wstring::npos, name + L" shows a short address",
                         L"it shows \"" + shown + L"\"");
        const size_t earlier = browser.Launches().size();
        Click(GetDlgItem(about, link.id));
        const std::vector<std::wstring> launches = WaitForLaunchOf(browser, earlier, link.target);
        run.report.Check(launches == std::vector<std::wstring>{link.target},
                         name + L": a click opens " + link.target + L" once", Joined(launches));
    }
}

// A click on another link afterwards shows when the double-click has been dealt with.
void CheckDoubleClickOpensOnce(TestRun& run, const BrowserStandIn& browser, HWND about) {
    const Link& doubleClicked = kLinks[0];
    const Link& marker = kLinks[1];
    const size_t earlier = browser.Launches().size();
    DoubleClick(GetDlgItem(about, doubleClicked.id));
    Click(GetDlgItem(about, marker.id));
    const std::vector<std::wstring> launches = WaitForLaunchOf(browser, earlier, marker.target);
    run.report.Check(
        std::count(launches.begin(), launches.end(), doubleClicked.target) == 1,
        L"link " + std::to_wstring(doubleClicked.id) + L": a double-click opens its address once",
        Joined(launches));
}

}  // namespace

void CheckAboutLinks(TestRun& run, const std::wstring& exe) {
    const BrowserStandIn browser((std::filesystem::path(run.folder) / L"launches.txt").wstring());
    if (!run.report.Check(browser.Installed(), L"the browser stand-in is registered for https"))
        return;
    if (!StartProgram(run, exe)) return;
    ClickButton(run.window, kIdAbout);
    HWND about = nullptr;
    // Found by its caption, the box may not have its links yet: a click posted
    // then goes nowhere. It is ready once it is shown, after its initialisation.
    WaitUntil(
        [&] {
            about = FindDialogCaptioned(run.program.ProcessId(), text::kAboutCaption);
            return about && IsWindowVisible(about) && GetDlgItem(about, kLinks[0].id);
        },
        timeout::kVisibleEffect);
    if (run.report.Check(about != nullptr, L"About box opens")) {
        CheckHoverColour(run, about);
        CheckEachLinkOpensItsAddress(run, browser, about);
        CheckDoubleClickOpensOnce(run, browser, about);
        AnswerDialog(about, IDOK);
        run.report.Check(WaitUntil([&] { return !IsWindow(about); }, timeout::kVisibleEffect),
                         L"About box closes on OK");
    }
    CloseProgram(run);
}

}  // namespace lapwatch::uitest
