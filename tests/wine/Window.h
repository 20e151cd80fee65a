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

std::wstring Caption(HWND window);

// The control's text; a text in angle brackets when there is no such control or
// the program does not answer.
std::wstring ControlText(HWND dialog, int controlId);

bool ControlEnabled(HWND dialog, int controlId);
bool ControlVisible(HWND dialog, int controlId);
bool ControlChecked(HWND dialog, int controlId);

// Identifier of the control of the dialog that has the keyboard focus; 0 if none.
int FocusedControl(HWND dialog);

// Both only post their messages: a command that opens a modal message box
// must not block the driver.
void ClickButton(HWND dialog, int controlId);
void PressKeyOnFocus(HWND dialog, WORD virtualKey);

void AnswerDialog(HWND dialog, int command);

}  // namespace lapwatch::uitest
