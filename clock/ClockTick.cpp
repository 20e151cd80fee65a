// The 10 ms clock tick. Every tick measures afresh from the stored start, so a
// late or merged timer message only delays the display, never the timing.

#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"

namespace lapwatch {

void CRQZStopwatchDlg::OnTimer(unsigned /*timerId*/) {
    m_trial.TickCame();
    UpdateWaitingZoneFlag();
    if (IsCountdownActive()) UpdateCountdownTarget();
    MeasureLap();
    UpdateSecondsToTarget();
    Refresh();
    if (IsCountdownActive()) UpdateRemainingWaitingTime();
    RestartHourLongSegment();
    UpdateClockText();
    UpdateCountdownText();
    Refresh();
    UpdateKeyLock();
    UpdateTotalTime();
    EnableCorrectionForSegment();
    Refresh();
    TakeLateWriteFailures();
    if (!m_gps.Timing()) return;
    m_gps.OnTick(m_trial.m_tNow);
    m_log.WriteGpsIfDue(m_trial.m_tNow);
}

// A segment is at most an hour long; the clock starts it again from zero. The
// clock text is built below from what the ticks behind the notice measured.
void CRQZStopwatchDlg::RestartHourLongSegment() {
    if (m_trial.m_nMin == 60) RestartSegmentClock();
}

// Journaled before the notice, which waits for the operator: a session resumed
// after a crash restarts its segment at the same reading.
void CRQZStopwatchDlg::RestartSegmentClock() {
    m_trial.RestartSegmentAt(ReadTick());
    RecordInJournal(JournalEvent::HourRestart);
    m_platform.ShowMessage("Stunde beendet, Uhr wurde neu gestartet.", "Hinweis", kMbOk);
}

void CRQZStopwatchDlg::UpdateClockText() {
    if (m_bPaused) return;
    TickText clock;
    clock << Pad{m_trial.m_nMin, 2} << ":" << Pad{m_trial.m_nSec, 2} << ".";
    if (m_options.m_nHundredth == 0)
        clock << Pad{m_trial.m_nHund / 10, 1} << "0";
    else
        clock << Pad{m_trial.m_nHund, 2};
    m_strClock = clock.View();
}

void CRQZStopwatchDlg::UpdateTotalTime() {
    m_trial.MeasureSession(ReadTick());
    const long hundredths = m_trial.m_nSessionHundredths;
    // "%02ldh:%02ldm:%02lds (%ld)"
    m_strTotalTime = (TickText() << Pad{hundredths / 360000, 2} << "h:" << Pad{(hundredths / 6000) % 60, 2} << "m:"
                                 << Pad{(hundredths / 100) % 60, 2} << "s (" << Pad{hundredths / 6000, 1} << ")")
                         .View();
}

}  // namespace lapwatch
