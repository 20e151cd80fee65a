#pragma once
// Looking at and operating another process's dialogs the way a person would:
// reading texts, states and the focus, clicking, pressing keys, answering
// message boxes. Nothing here waits for an effect; see Wait.h.

#include <windows.h>

#include <functional>
#include <string>

namespace uitest {

using CaptionTest = std::function<bool(const std::wstring&)>;

// A top-level dialog of the process whose caption passes the test; nullptr if none.
HWND findDialog(DWORD processId, const CaptionTest& captionFits);
HWND findDialogCaptioned(DWORD processId, const std::wstring& caption);

std::wstring caption(HWND window);

// The control's text; a text in angle brackets when there is no such control or
// the program does not answer.
std::wstring controlText(HWND dialog, int controlId);

bool controlEnabled(HWND dialog, int controlId);
bool controlVisible(HWND dialog, int controlId);
bool controlChecked(HWND dialog, int controlId);

// Identifier of the control of the dialog that has the keyboard focus; 0 if none.
int focusedControl(HWND dialog);

// Both only post their messages: a command that opens a modal message box
// must not block the driver.
void clickButton(HWND dialog, int controlId);
void pressKeyOnFocus(HWND dialog, WORD virtualKey);

void answerDialog(HWND dialog, int command);

}  // namespace uitest
