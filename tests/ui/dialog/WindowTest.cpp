// The window base under Wine: messages reach the object from the window's
// creation (or from the subclassing) on; what the object leaves, or fails at,
// gets the default handling of its kind of window; the object lets go of the
// window when either of them goes.

#include "WindowTest.h"

#include <windows.h>

#include <cwchar>
#include <iterator>
#include <stdexcept>
#include <string>

#include "ui/Window.h"

namespace lapwatch::uitest {
namespace {

constexpr wchar_t kClassName[] = L"LapwatchWindowTest";
constexpr wchar_t kOwnCaption[] = L"Own window";
constexpr wchar_t kStaticText[] = L"Static text";
constexpr wchar_t kAnswer[] = L"Answered";

// What the object does with WM_GETTEXT, which GetWindowTextW sends to a
// window of its own process.
enum class TextRequest { Leave, Answer, Throw };

// A window object whose reaction to WM_GETTEXT the test chooses. It gets its window either by
// creating one of its own class or by subclassing an existing control, and records what the checks
// need afterwards.
class TestWindow final : public Window {
public:
    explicit TestWindow(TextRequest textRequest = TextRequest::Leave) : m_textRequest(textRequest) {}

    // Runs once for each own-class window a test makes, so the same class name is registered
    // repeatedly within one process. The result of the creation alone decides success.
    bool CreateOwn() {
        WNDCLASSEXW windowClass{};
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        RegisterOwnClass(windowClass);
        return CreateOfClass(kClassName, kOwnCaption, WS_OVERLAPPEDWINDOW, SIZE{200, 100}, nullptr,
                             GetModuleHandleW(nullptr));
    }
    void Take(HWND control) { Subclass(control); }

    // Stays null unless WM_CREATE reaches this object, and also if the object has no handle yet at
    // that moment.
    HWND handleAtCreate = nullptr;
    int throws = 0;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE) handleAtCreate = Handle();
        if (message == WM_GETTEXT) {
            if (m_textRequest == TextRequest::Throw) {
                // Counted before the throw, so the count proves that the handler ran even though
                // the exception is swallowed further out.
                ++throws;
                throw std::runtime_error("handler failed");
            }
            if (m_textRequest == TextRequest::Answer) return CopyAnswer(wParam, lParam);
        }
        return DefaultMessage(message, wParam, lParam);
    }
    // Follows the WM_GETTEXT contract: size counts characters including the terminator, and the
    // result is the length without it. wcsncpy leaves the text unterminated when the answer fills
    // the buffer, so the last place is set by hand. It needs a size of at least 1; TextOf passes
    // 64, which gives "Answered" and 8.
    static LRESULT CopyAnswer(WPARAM size, LPARAM buffer) {
        auto* text = reinterpret_cast<wchar_t*>(buffer);
        std::wcsncpy(text, kAnswer, size);
        text[size - 1] = L'\0';
        return static_cast<LRESULT>(std::wcslen(text));
    }

    TextRequest m_textRequest;
};

// A popup needs no parent window, so the control can stand alone in the test.
HWND CreateStatic() {
    return CreateWindowExW(0, L"STATIC", kStaticText, WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

std::wstring TextOf(HWND window) {
    // Starts empty, so a failed read gives an empty string, which matches none of the expected
    // texts.
    wchar_t text[64] = L"";
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return text;
}

enum class Kind { OwnClass, SubclassedStatic };

struct TextCase {
    const wchar_t* name;
    Kind kind;
    TextRequest request;
    const wchar_t* expected;
    int throws;
};

// A throwing handler must give the same text as one that leaves the message, so only the throw
// count, 1 instead of 0, tells these two cases apart.
constexpr TextCase kTextCases[]{
    {L"a window of our class: a message left to the default", Kind::OwnClass, TextRequest::Leave, kOwnCaption, 0},
    {L"a window of our class: a message the object answers", Kind::OwnClass, TextRequest::Answer, kAnswer, 0},
    {L"a window of our class: a message whose handler throws", Kind::OwnClass, TextRequest::Throw, kOwnCaption, 1},
    {L"a subclassed static: a message left to the control", Kind::SubclassedStatic, TextRequest::Leave, kStaticText,
     0},
    {L"a subclassed static: a message the object answers", Kind::SubclassedStatic, TextRequest::Answer, kAnswer, 0},
    {L"a subclassed static: a message whose handler throws", Kind::SubclassedStatic, TextRequest::Throw, kStaticText,
     1},
};

// Sets up one kind of window, reads its text from outside through TextOf and compares both the
// text and the number of throws. If the window cannot be made, the case ends there, since the
// later checks would have nothing to ask.
void RunTextCase(Report& report, const TextCase& testCase) {
    const std::wstring name = testCase.name;
    TestWindow window(testCase.request);
    if (testCase.kind == Kind::OwnClass) {
        if (!report.Check(window.CreateOwn(), name + L": the window is created")) return;
    } else {
        const HWND control = CreateStatic();
        if (!report.Check(control != nullptr, name + L": the static is created")) return;
        window.Take(control);
    }
    // An exception that got past the window procedure would surface here; catching it turns it
    // into a failed check and lets the other cases run.
    try {
        report.ExpectEqual(name + L": the text read", testCase.expected, TextOf(window.Handle()));
    } catch (...) {
        report.Check(false, name + L": the exception stops at the window procedure",
                     L"it reached the caller of GetWindowTextW");
    }
    report.Check(window.throws == testCase.throws, name + L": the handler ran as often as asked",
                 L"it threw " + std::to_wstring(window.throws) + L" times");
    // The object is still alive here, so it sees its window go before its own destructor runs.
    DestroyWindow(window.Handle());
}

// WM_NCCREATE hands the object over before WM_CREATE; WM_NCDESTROY takes it back.
void CheckOwnWindowLifetime(Report& report) {
    TestWindow window;
    if (!report.Check(window.CreateOwn(), L"a window of our class is created")) return;
    // Kept in a local because Handle() is expected to be null after the destruction.
    const HWND hwnd = window.Handle();
    // The null test matters: two null handles would compare equal and pass.
    report.Check(window.handleAtCreate == hwnd && hwnd != nullptr,
                 L"a window of our class: the object has its window at WM_CREATE");
    DestroyWindow(hwnd);
    report.Check(window.Handle() == nullptr, L"a window of our class: the object forgets the destroyed window");
}

// A control outlives the object that subclassed it, with its own procedure
// back; a control that goes first is forgotten by the object.
void CheckSubclassedLifetime(Report& report) {
    const HWND control = CreateStatic();
    if (!report.Check(control != nullptr, L"a static to subclass is created")) return;
    // Read before subclassing, as the value that must be back once the object is gone.
    const LONG_PTR ownProcedure = GetWindowLongPtrW(control, GWLP_WNDPROC);
    {
        // The inner scope ends the object while the control lives on. It answers WM_GETTEXT with
        // its own text, so reading "Static text" afterwards shows that the object no longer takes
        // part.
        TestWindow window(TextRequest::Answer);
        window.Take(control);
        report.Check(GetWindowLongPtrW(control, GWLP_WNDPROC) != ownProcedure,
                     L"a subclassed static: the object's procedure serves it");
        report.Check(window.Handle() == control, L"a subclassed static: the object has its window");
    }
    // Besides the procedure, the window's user data must be zero again, so nothing of the object
    // stays behind in the control.
    report.Check(GetWindowLongPtrW(control, GWLP_WNDPROC) == ownProcedure && !GetWindowLongPtrW(control, GWLP_USERDATA),
                 L"a subclassed static: its own procedure is back when the object goes");
    report.ExpectEqual(L"a subclassed static: it answers by itself afterwards", kStaticText, TextOf(control));

    // The reverse order, on the same control: a second object takes it over, and now the control
    // goes first.
    TestWindow window;
    window.Take(control);
    DestroyWindow(control);
    report.Check(window.Handle() == nullptr, L"a subclassed static: the object forgets the destroyed control");
}

}  // namespace

// Sets its own report context first, so these results are not listed under the caller's. Each
// check makes its own windows, so none depends on an earlier one.
void RunWindowTests(Report& report) {
    report.SetContext(L"window base");
    for (const TextCase& testCase : kTextCases) RunTextCase(report, testCase);
    CheckOwnWindowLifetime(report);
    CheckSubclassedLifetime(report);
}

}  // namespace lapwatch::uitest
