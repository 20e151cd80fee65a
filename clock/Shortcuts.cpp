// Single keys drive the stopwatch without moving the focus around the window.
// Virtual-key codes of letters are the same with Shift or Caps Lock.

#include "clock/Shortcuts.h"

#include <algorithm>

#include <iterator>

#include "trial/Segments.h"

namespace lapwatch {
namespace {

constexpr unsigned kVkEscape = 0x1B;
constexpr unsigned kVkSpace = 0x20;

}  // namespace

const Shortcut kShortcuts[] = {
    {kVkSpace, &CRQZStopwatchDlg::OnBnClickedStart},
    {'S', &CRQZStopwatchDlg::OnBnClickedStart},
    {'Z', &CRQZStopwatchDlg::OnBnClickedPause},
    {'K', &CRQZStopwatchDlg::CorrectIfSegmentsClosed},
    {kVkEscape, nullptr},
};
const std::size_t kShortcutCount = std::size(kShortcuts);

bool CRQZStopwatchDlg::OnKeyDown(unsigned virtualKey) {
    for (const Shortcut& shortcut : kShortcuts) {
        if (shortcut.virtualKey != virtualKey) continue;
        if (shortcut.command) {
            FocusTakeTimeButton();
            (this->*shortcut.command)();
        }
        return true;
    }
    if (std::find(m_takeKeys.begin(), m_takeKeys.end(), virtualKey) == m_takeKeys.end()) return false;
    FocusTakeTimeButton();
    OnBnClickedStart();
    return true;
}

// At once: a question the command raises gives the focus back to it.
void CRQZStopwatchDlg::FocusTakeTimeButton() {
    ++m_view.focusRequests;
    ShowControlStates();
}

// While the intro lap runs there is nothing to take back.
void CRQZStopwatchDlg::CorrectIfSegmentsClosed() {
    SettleHeldPress();
    if (IsCorrectionPossible(m_trial.m_nCurLap)) OnBnClickedCorrection();
}

}  // namespace lapwatch
