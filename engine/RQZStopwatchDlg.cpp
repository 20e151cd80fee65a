#include "engine/RQZStopwatchDlg.h"

#include "engine/Format.h"
#include "engine/Segments.h"

namespace lapwatch {

CRQZStopwatchDlg::CRQZStopwatchDlg(Platform& platform, const ControlLayout& layout)
    : m_quietPlatform(platform),
      m_controls(m_quietPlatform),
      m_platform(m_controls),
      m_layout(layout),
      m_bindings(MakeBindings(layout)) {}

CRQZStopwatchDlg::~CRQZStopwatchDlg() { CloseSessionLog(); }

std::string& CRQZStopwatchDlg::DisplayOf(int segmentNumber) {
    return this->*SegmentNo(segmentNumber).display;
}

int64_t CRQZStopwatchDlg::ReadTick() {
    return m_bRebuilding ? m_tRebuildReading : m_clock.Widen(m_platform.ReadClock());
}

bool CRQZStopwatchDlg::Confirm(const char* text, const char* caption) {
    return m_platform.ShowMessage(text, caption, kMbYesNo | kMbIconQuestion | kMbDefaultButton2) == kIdYes;
}

// Every control is written and read through the mirror, so a refresh that
// finds nothing changed makes no window call.
void CRQZStopwatchDlg::UpdateData(bool saveAndValidate) {
    for (const Binding& binding : m_bindings) {
        if (binding.kind == Exchange::Text) {
            std::string& text = this->*binding.text;
            if (saveAndValidate)
                text = m_platform.GetItemText(binding.id);
            else
                m_platform.SetItemText(binding.id, text);
        } else {
            int& flag = this->*binding.flag;
            if (saveAndValidate)
                flag = m_platform.GetCheck(binding.id);
            else
                m_platform.SetCheck(binding.id, flag >= 0 && flag <= 2 ? flag : 0);
        }
    }
}

void CRQZStopwatchDlg::StartUp() {
    UpdateData(false);  // every read-out empty, every check box clear
    LoadSettings();
    InitTrialState();
    EnableCorrectionForSegment();
    m_platform.SetProgressPos(m_layout.secondsBar, 0);
    ApplyCountdownControls();
    ResumeInterruptedSession();
    UpdateData(false);
    WarnIfLogNotWritable();
}

// The trial members hold their initial values from construction; this puts the
// clock on display and takes the option check boxes as the settings left them.
void CRQZStopwatchDlg::InitTrialState() {
    m_strClock = TimeText(0, 0, 0);
    Refresh();
    m_nSecondsToTarget = 0;
    m_bLogOpen = 0;
    UpdateData(true);
    m_strCountdown.clear();
    m_strSecondsToTarget.clear();
    Refresh();
    m_nNextBeep = 10;
    m_nKeyLockMin = 0;
    m_nKeyLockSec = 0;
    m_bAveragesInvalid = false;
}

void CRQZStopwatchDlg::EnableCorrectionForSegment() {
    m_platform.EnableItem(kIdCorrection, m_nCurLap >= 2);
}

bool CRQZStopwatchDlg::ConfirmExit() {
    if (!Confirm("Wirklich beenden?", "Beenden best\xE4tigen")) return false;
    CloseSessionLog();
    EndSessionJournal();
    return true;
}

}  // namespace lapwatch
