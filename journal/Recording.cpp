// Records each event of a session in the journal as it happens; a clean end
// of the session deletes the journal.

#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"

namespace lapwatch {

// A press is journaled before its lines go to the log: after a crash between
// the two, the resume writes the lines that the log misses.
void CRQZStopwatchDlg::RecordInJournal(JournalEvent event) {
    if (!m_journal.IsEnabled() || m_clock.IsRebuilding()) return;
    const bool press = IsTakeTime(event);
    // The completing press ends the session at once: there is nothing left to resume.
    if (press && IsLastSegment(m_trial.m_nLastLap)) return;
    const JournalRecord record = RecordOfNow(event);
    if (press && m_trial.m_nCurLap == 0)
        m_journal.Start(FormatJournalHeader(m_sessionStartLocal, m_trial.m_tSessionStart), record,
                        m_prognoseFeed.Get() != nullptr);
    else
        m_journal.Add(record);
}

// A take-time and an hour restart have read the clock already: their reading
// is the segment's new start. A waiting-time field that holds no waiting time
// is recorded as what the countdown corrects it to.
CRQZStopwatchDlg::JournalFieldPlaces CRQZStopwatchDlg::JournalFieldsInPlace() {
    return {&m_options.m_bLoggingOn,    &m_log.m_bLogOpen,      &m_options.m_bSound,          &m_options.m_bKeyLock,
            &m_options.m_tKeyLockTimeMs, &m_options.m_tKeyLockBufferMs, &m_options.m_tKeyLockPitMs, &m_options.m_bCountdown,
            &m_options.m_bSecondsBar,   &m_options.m_nHundredth,    &m_nNextBeep,       &m_options.m_bPrecise};
}

JournalRecord CRQZStopwatchDlg::RecordOfNow(JournalEvent event) {
    JournalRecord record;
    record.event = event;
    record.clockMs = IsTakeTime(event) || event == JournalEvent::HourRestart ? m_trial.m_tLapStart : ReadTick();
    record.utcMs = m_platform.ReadUtcMs();
    record.lapMs = m_trial.m_tLapMs;
    const WaitingTime waiting = WaitingTimeInFields();
    record.waitMinutes = waiting.minutes;
    record.waitSeconds = waiting.seconds;
    const JournalFieldPlaces places = JournalFieldsInPlace();
    for (size_t i = 0; i < kJournalFieldCount; ++i) record.fields[i] = *places[i];
    if (event == JournalEvent::Line) record.line = m_gps.Settings().line;
    return record;
}

void CRQZStopwatchDlg::EndSessionJournal() {
    if (m_journal.IsEnabled()) m_journal.End(RecordOfNow(JournalEvent::End));
}

// The disk's answer to a write through comes after the write.
void CRQZStopwatchDlg::TakeLateWriteFailures() { m_journal.TakeLateFailures(m_platform.TakeLateWriteFailures()); }

}  // namespace lapwatch
