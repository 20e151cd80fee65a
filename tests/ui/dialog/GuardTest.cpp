// Our dialog layer under Wine: a command that throws, whether a click or a key
// press started it, must leave the dialog running; the exception stops at our
// layer instead of ending the program. Then the window base that the dialogs
// share with our other windows (WindowTest.cpp). Prints the driver's
// "N passed, N failed".

#include <windows.h>

#include <stdexcept>
#include <string>

#include "Report.h"
#include "WindowTest.h"
#include "ui/Dialog.h"

namespace {

using lapwatch::Dialog;
using lapwatch::uitest::Report;

constexpr int kTemplateId = 1;
constexpr int kCommandButton = 100;

// Posts the message that makes a handler throw, then OK: the dialog ends with
// IDOK only if the loop went on after the exception.
class ThrowingDialog final : public Dialog {
public:
    ThrowingDialog(UINT message, WPARAM wParam)
        : Dialog(GetModuleHandleW(nullptr), kTemplateId), m_message(message), m_wParam(wParam) {}
    int throws = 0;

private:
    bool OnInit() override {
        PostMessageW(Handle(), m_message, m_wParam, 0);
        PostMessageW(Handle(), WM_COMMAND, IDOK, 0);
        return true;
    }
    bool OnCommand(int code, int id, HWND control) override {
        if (id == kCommandButton) Throw();
        return Dialog::OnCommand(code, id, control);
    }
    bool PreTranslateMessage(MSG& message) override {
        if (message.message == WM_KEYDOWN) Throw();
        return false;
    }
    void Throw() {
        ++throws;
        throw std::runtime_error("command failed");
    }

    UINT m_message;
    WPARAM m_wParam;
};

struct Case {
    const wchar_t* name;
    UINT message;
    WPARAM wParam;
};

constexpr Case kCases[]{
    {L"a click whose command throws", WM_COMMAND, MAKEWPARAM(kCommandButton, BN_CLICKED)},
    {L"a key press whose command throws", WM_KEYDOWN, VK_SPACE},
};

void RunCase(Report& report, const Case& testCase) {
    ThrowingDialog dialog(testCase.message, testCase.wParam);
    INT_PTR result = 0;
    try {
        result = dialog.RunModal(nullptr);
    } catch (...) {
        report.Check(false, std::wstring(testCase.name) + L": the dialog goes on",
                     L"the exception left the modal loop");
        return;
    }
    report.Check(dialog.throws == 1, std::wstring(testCase.name) + L": the handler ran and threw",
                 L"it threw " + std::to_wstring(dialog.throws) + L" times");
    report.Check(result == IDOK,
                 std::wstring(testCase.name) + L": the dialog goes on and ends with OK",
                 L"it ended with " + std::to_wstring(result));
    report.Check(dialog.Handle() == nullptr, std::wstring(testCase.name) + L": the dialog forgets its closed window");
}

}  // namespace

int wmain() {
    Report report;
    report.SetContext(L"dialog layer");
    for (const Case& testCase : kCases) RunCase(report, testCase);
    lapwatch::uitest::RunWindowTests(report);
    report.PrintSummary();
    return report.Failed() == 0 ? 0 : 1;
}
