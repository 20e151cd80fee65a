/*
 * Finds another process's dialogs and reads or operates their controls through window messages and
 * window-system queries. The finders all end in FindDialogWhere, which enumerates the top-level
 * windows until one fits. Questions that the program itself must answer go through SendTimed and
 * can end in "no answer"; visibility, enabling and focus are asked of the window system instead.
 * Clicks, keys and dialog answers are posted, so those calls return before the program has acted
 * on them.
 */
#include "Window.h"

#include "Clock.h"
#include "Layout.h"
#include "Wait.h"

namespace lapwatch::uitest {

namespace {

// Carries the query into the enumeration callback and the result back out. It only borrows the
// caller's predicate, which is enough because EnumWindows returns before the caller's function
// goes out of scope.
struct Search {
    DWORD processId;
    const std::function<bool(HWND)>* fits;
    HWND found;
};

bool IsDialog(HWND window) {
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    return std::wstring(className) == kDialogClass;
}

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM searchAddress) {
    Search& search = *reinterpret_cast<Search*>(searchAddress);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // The process and class tests come first, so the caller's predicate runs only on dialogs of
    // the wanted process.
    if (owner == search.processId && IsDialog(window) && (*search.fits)(window)) {
        search.found = window;
        // FALSE ends the enumeration at the first match. EnumWindows then returns FALSE too, so
        // success is judged by the handle found.
        return FALSE;
    }
    return TRUE;
}

// A message sent to the other process, which must not hang the driver.
bool SendTimed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    // Zero means failure or timeout. The program's own answer travels in result, because 0 is also
    // a valid answer, such as the length of an empty text.
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG,
                               timeout::kMessageAnswered, &result) != 0;
}

// A state that the window system keeps, asked without a message to the program.
State WindowState(HWND dialog, int controlId, BOOL(WINAPI* holds)(HWND)) {
    const HWND control = GetDlgItem(dialog, controlId);
    return control ? StateOf(holds(control)) : State::NoControl;
}

}  // namespace

HWND FindDialogWhere(DWORD processId, const std::function<bool(HWND)>& fits) {
    Search search{processId, &fits, nullptr};
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDialog(DWORD processId, const CaptionTest& captionFits) {
    return FindDialogWhere(processId, [&](HWND dialog) { return captionFits(Caption(dialog)); });
}

HWND FindDialogCaptioned(DWORD processId, const std::wstring& wanted) {
    return FindDialog(processId, [&](const std::wstring& text) { return text == wanted; });
}

CaptionTest CaptionStartsWith(const std::wstring& start) {
    // The start is captured by copy because the returned test outlives this call. Searching
    // backwards from position 0 can match only at the very beginning.
    return [start](const std::wstring& text) { return text.rfind(start, 0) == 0; };
}

std::wstring Caption(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ControlText(HWND dialog, int controlId) {
    HWND control = GetDlgItem(dialog, controlId);
    if (!control) return L"<no control " + std::to_wstring(controlId) + L">";
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    if (!SendTimed(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), length)) {
        return L"<no answer>";
    }
    return text;
}

std::wstring ServerText(HWND dialog, int controlId) {
    HWND control = GetDlgItem(dialog, controlId);
    if (!control) return L"<no control " + std::to_wstring(controlId) + L">";
    wchar_t text[1024] = {};
    InternalGetWindowText(control, text, 1024);
    return text;
}

State StateOf(bool yes) { return yes ? State::Yes : State::No; }

std::wstring Describe(State state, const wchar_t* yes, const wchar_t* no) {
    switch (state) {
    case State::Yes: return yes;
    case State::No: return no;
    case State::NoControl: return L"not there (no such control)";
    case State::NoAnswer: return L"unknown (the program does not answer)";
    }
    return L"";
}

State ControlEnabled(HWND dialog, int controlId) { return WindowState(dialog, controlId, IsWindowEnabled); }

State ControlVisible(HWND dialog, int controlId) { return WindowState(dialog, controlId, IsWindowVisible); }

State ControlChecked(HWND dialog, int controlId) {
    const HWND control = GetDlgItem(dialog, controlId);
    if (!control) return State::NoControl;
    DWORD_PTR check = BST_UNCHECKED;
    if (!SendTimed(control, BM_GETCHECK, 0, 0, check)) return State::NoAnswer;
    // Only BST_CHECKED is Yes; an indeterminate check box counts as No.
    return StateOf(check == BST_CHECKED);
}

int FocusedControl(HWND dialog) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info)) return 0;
    // Only direct children of the dialog count: focus on a window nested deeper, or on the dialog
    // itself, gives 0.
    if (!info.hwndFocus || GetParent(info.hwndFocus) != dialog) return 0;
    return GetDlgCtrlID(info.hwndFocus);
}

void ClickButton(HWND dialog, int controlId) {
    PostMessageW(GetDlgItem(dialog, controlId), BM_CLICK, 0, 0);
}

double PressKeyOnFocus(HWND dialog, WORD virtualKey) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    HWND target = info.hwndFocus ? info.hwndFocus : dialog;
    // The scan code belongs in bits 16 to 23 of lParam, and the low bit is a repeat count of 1.
    // The key-up also sets bits 30 and 31: the key was down and is now being released.
    const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    // Read before posting, so that a measured delay includes the posting itself.
    const double instant = NowMs();
    PostMessageW(target, WM_KEYDOWN, virtualKey, scanCode | 1);
    PostMessageW(target, WM_KEYUP, virtualKey, scanCode | 1 | (LPARAM{3} << 30));
    return instant;
}

void AnswerDialog(HWND dialog, int command) {
    // Imitates the notification a button sends its parent: identifier in the low word, BN_CLICKED
    // in the high word, the button's handle in lParam.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, command)));
}

}  // namespace lapwatch::uitest
