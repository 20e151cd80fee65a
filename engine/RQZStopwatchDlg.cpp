#include "engine/RQZStopwatchDlg.h"

#include "gps/GpsTiming.h"
#include "prognose/Prognose.h"

#include "base/Format.h"
#include "engine/SegmentMembers.h"

namespace lapwatch {

CRQZStopwatchDlg::CRQZStopwatchDlg(Platform& platform, const ControlLayout& layout)
    : m_quietPlatform(platform),
      m_controls(m_quietPlatform),
      m_platform(m_controls),
      m_layout(layout),
      m_bindings(MakeBindings(layout)) {
    for (const Binding& binding : m_bindings) {
        if (binding.kind == Exchange::Text) {
            ReadoutText& text = this->*binding.text;
            text.ReportChangesTo(m_bReadoutChanged);
            m_boundTexts.push_back({binding.id, &text});
        } else {
            m_boundChecks.push_back({binding.id, &(this->*binding.flag)});
        }
    }
}

CRQZStopwatchDlg::~CRQZStopwatchDlg() { CloseSessionLog(); }

ReadoutText& CRQZStopwatchDlg::DisplayOf(int segmentNumber) {
    return this->*DisplayMemberOf(segmentNumber);
}

int64_t CRQZStopwatchDlg::ReadTick() {
    return m_bRebuilding ? m_tRebuildReading : m_clock.Widen(m_platform.ReadClock());
}

bool CRQZStopwatchDlg::Confirm(const char* text, const char* caption) {
    return m_platform.ShowMessage(text, caption, kMbYesNo | kMbIconQuestion | kMbDefaultButton2) == kIdYes;
}

// Every control is written and read through the mirror, so a refresh makes no
// window call for what did not change, and read-outs that did not change are
// not even compared. The mirror is called by its own type here, not through
// the platform, so its look-ups inline: a tick refreshes three times.
void CRQZStopwatchDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate)
        SaveControls();
    else
        ShowMembers();
}

void CRQZStopwatchDlg::ShowMembers() {
    if (m_bReadoutChanged) {
        m_bReadoutChanged = false;
        for (const Bound<ReadoutText>& text : m_boundTexts)
            if (text.member->TakeChange()) m_controls.SetItemText(text.id, *text.member);
    }
    for (const Bound<int>& check : m_boundChecks) {
        const int state = *check.member;
        m_controls.SetCheck(check.id, state >= 0 && state <= 2 ? state : 0);
    }
}

void CRQZStopwatchDlg::SaveControls() {
    for (const Bound<ReadoutText>& text : m_boundTexts) *text.member = m_controls.GetItemText(text.id);
    for (const Bound<int>& check : m_boundChecks) *check.member = m_controls.GetCheck(check.id);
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
    m_platform.EnableItem(kIdCorrection, IsCorrectionPossible(m_nCurLap));
}

// A running session is not ended by closing the program: its journal stays,
// so that a close by mistake loses nothing, and the next start offers it.
bool CRQZStopwatchDlg::ConfirmExit() {
    SettleHeldPress();
    const bool running = m_nCurLap != 0;
    const char* question = running ? "Wirklich beenden?\nDie laufende Messung kann beim n\xE4" "chsten Start "
                                     "fortgesetzt werden."
                                   : "Wirklich beenden?";
    if (!Confirm(question, "Beenden best\xE4tigen")) return false;
    CloseSessionLog();
    CloseGpsLog();
    m_journal.Close();
    m_prognoseTrace.Close();
    return true;
}

}  // namespace lapwatch
