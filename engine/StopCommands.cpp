// Stop, reset, clear and the trial's completion end a session; pause freezes
// the big clock only.

#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"

namespace lapwatch {
namespace {

using D = CRQZStopwatchDlg;

// Every read-out of a trial that clear empties.
constexpr ReadoutText D::*kTrialReadouts[] = {
    &D::m_strIntroLap,       &D::m_strSetTime1,        &D::m_strConfirm1A,    &D::m_strConfirm2A,
    &D::m_strConfirm3A,      &D::m_strFuelLaps,        &D::m_strSetTime2,     &D::m_strConfirm1B,
    &D::m_strConfirm2B,      &D::m_strConfirm3B,       &D::m_strOutLap,       &D::m_strPenalty1A,
    &D::m_strPenalty2A,      &D::m_strPenalty3A,       &D::m_strPenalty1B,    &D::m_strPenalty2B,
    &D::m_strPenalty3B,      &D::m_strPenaltyTotal,    &D::m_strDeviation1A,  &D::m_strDeviation2A,
    &D::m_strDeviation3A,    &D::m_strDeviation1B,     &D::m_strDeviation2B,  &D::m_strDeviation3B,
    &D::m_strDeviationTotal, &D::m_strAvgSpeedTimed,   &D::m_strAvgSpeedRoaming, &D::m_strTotalTime,
    &D::m_strCountdown,      &D::m_strSecondsToTarget,
};

}  // namespace

// Declining leaves the session running, though a held press has been settled by then.
void CRQZStopwatchDlg::OnBnClickedStop() {
    SettleHeldPress();
    if (!Confirm("Soll die Uhr wirklich angehalten werden?", "Stopp best\xE4tigen")) return;
    // After a pause the big clock still shows the frozen time, so it is brought up to what the
    // trial has measured since.
    m_strClock = TimeText(m_trial.m_nMin, m_trial.m_nSec, m_trial.m_nHund);
    WriteRunningSegmentTime();
    EndSession();
}

void CRQZStopwatchDlg::OnBnClickedReset() {
    SettleHeldPress();
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and c is one.
    if (!Confirm("Soll die Uhr wirklich zur\xFC" "ckgesetzt werden?", "Zur\xFC" "cksetzen best\xE4tigen"))
        return;
    // Must come before ZeroLap: the read-out is formatted from the running lap's minutes, seconds
    // and hundredths.
    WriteRunningSegmentTime();
    m_trial.ZeroLap();
    m_strClock = TimeText(0, 0, 0);
    EndSession();
}

void CRQZStopwatchDlg::OnBnClickedClear() {
    SettleHeldPress();
    if (!Confirm("Sollen die Messungen wirklich gel\xF6scht und die Uhr zur\xFC" "ckgesetzt werden?",
                 "L\xF6schen best\xE4tigen"))
        return;
    m_trial.ZeroLap();
    m_strClock = TimeText(0, 0, 0);
    // A running segment's time is not written first, as it would be emptied here. The pause label
    // and key lock are left to EndSession.
    for (ReadoutText D::*readout : kTrialReadouts) (this->*readout).clear();
    EndSession();
}

void CRQZStopwatchDlg::OnBnClickedPause() {
    SettleHeldPress();
    // True means the next press pauses, false that it releases. A take-time press or a session's
    // end also sets it true, so the press after either pauses.
    if (m_bPauseReady) {
        m_bPaused = 1;
        m_strPauseLabel = "ZWISCHENSTOPP:";
        m_strClock = TimeText(m_trial.m_nMin, m_trial.m_nSec, m_trial.m_nHund);
        Refresh();
        m_bPauseReady = false;
        RecordInJournal(JournalEvent::Pause);
    } else {
        m_bPaused = 0;
        m_strPauseLabel.clear();
        Refresh();
        m_bPauseReady = true;
        RecordInJournal(JournalEvent::Release);
    }
}

// The announcement comes when the stopwatch is idle again.
void CRQZStopwatchDlg::CompleteTrial() {
    // The summary reads the trial before it is zeroed, and needs the log that EndSession closes.
    if (m_options.m_bLoggingOn) m_log.WriteSummary(m_trial);
    m_trial.ZeroLap();
    m_strClock = TimeText(0, 0, 0);
    EndSession();
    m_platform.ShowMessage("Alle Zeiten genommen. RQZ beendet!", "Erfolg!", kMbOk);
}

// What every end of a session leaves: the timer stopped, the session's sums
// zeroed, the read-outs of a running lap empty, an idle stopwatch's controls
// and the log closed.
void CRQZStopwatchDlg::EndSession() {
    m_platform.StopTimer();
    m_trial.EndSession();
    m_bPauseReady = true;
    m_strPauseLabel.clear();
    m_strKeyLock.clear();
    EnableIdleControls();
    m_view.secondsBarPos = 0;
    // Callers set the clock and their other read-outs before EndSession, so this refresh covers
    // them along with the idle state.
    Refresh();
    m_log.Close();
    m_log.CloseGps();
    EndSessionJournal();
}

void CRQZStopwatchDlg::WriteRunningSegmentTime() {
    // Without a running segment nothing is written. Otherwise the last measured time replaces the
    // running text, with no log line, unlike CloseSegment.
    if (IsSegment(m_trial.m_nCurLap)) DisplayOf(m_trial.m_nCurLap) = TimeText(m_trial.m_nMin, m_trial.m_nSec, m_trial.m_nHund);
}

// Gives back the logging check box and log deletion, which TakeTime disables.
void CRQZStopwatchDlg::EnableIdleControls() {
    m_view.enabled[IndexOf(Input::Logging)] = true;
    m_view.enabled[IndexOf(Input::LogDelete)] = true;
    m_view.enabled[IndexOf(Input::Correction)] = false;
}

}  // namespace lapwatch
