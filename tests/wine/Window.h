#pragma once
// Looking at and operating another process's dialogs the way a person would:
// reading texts, states and the focus, clicking, pressing keys, answering
// message boxes. Nothing here waits for an effect; see Wait.h.

#include <windows.h>

#include <functional>
#include <string>

namespace lapwatch::uitest {

using CaptionTest = std::function<bool(const std::wstring&)>;

// A top-level dialog of the process that passes the test; nullptr if none.
HWND FindDialogWhere(DWORD processId, const std::function<bool(HWND)>& fits);
HWND FindDialog(DWORD processId, const CaptionTest& captionFits);
HWND FindDialogCaptioned(DWORD processId, const std::wstring& caption);
CaptionTest CaptionStartsWith(const std::wstring& start);

std::wstring Caption(HWND window);

// The control's text, asked from the program with WM_GETTEXT; a text in angle
// brackets when there is no such control or the program does not answer.
std::wstring ControlText(HWND dialog, int controlId);
// The control's text as the window system keeps it; no message reaches the
// program, so that an observer adds no work to its thread. Only controls that
// keep their text there (statics, buttons) show it; an edit control does not.
std::wstring ServerText(HWND dialog, int controlId);

// The answer to a question about a control's state. A missing control or a
// program that does not answer is neither Yes nor No: it fails whatever the
// check expected.
enum class State { Yes, No, NoControl, NoAnswer };

State StateOf(bool yes);
// The state in the words of the check, for its report.
std::wstring Describe(State state, const wchar_t* yes, const wchar_t* no);

State ControlEnabled(HWND dialog, int controlId);
State ControlVisible(HWND dialog, int controlId);
State ControlChecked(HWND dialog, int controlId);

// Identifier of the control of the dialog that has the keyboard focus; 0 if none.
int FocusedControl(HWND dialog);

// Both only post their messages: a command that opens a modal message box
// must not block the driver. The key press returns the instant (NowMs) at
// which its key-down was posted.
void ClickButton(HWND dialog, int controlId);
double PressKeyOnFocus(HWND dialog, WORD virtualKey);

void AnswerDialog(HWND dialog, int command);

}  // namespace lapwatch::uitest
