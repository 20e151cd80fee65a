// Records each event of a session in the journal as it happens; a clean end
// of the session deletes the journal.

#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"

namespace lapwatch {

// A press is journaled before its lines go to the log: after a crash between
// the two, the resume writes the lines that the log misses.
void CRQZStopwatchDlg::RecordInJournal(JournalEvent event) {
    if (!m_bJournalEnabled || m_bRebuilding) return;
    const bool press = IsTakeTime(event);
    // The completing press ends the session at once: there is nothing left to resume.
    if (press && IsLastSegment(m_trial.m_nLastLap)) return;
    const SessionFilesState before = SessionFilesBehind();
    const JournalRecord record = RecordOfNow(event);
    if (press && m_trial.m_nCurLap == 0) {
        m_journal.Create(FormatJournalHeader(m_sessionStartLocal, m_trial.m_tSessionStart) + FormatJournalRecord(record));
        m_prognoseFeed.StartTrace(record.utcMs);
    } else {
        m_journal.Append(FormatJournalRecord(record));
    }
    WarnIfSessionFilesChanged(before);
}

CRQZStopwatchDlg::SessionFilesState CRQZStopwatchDlg::SessionFilesBehind() const {
    return {!m_journal.IsUpToDate(), m_prognoseTrace.HasFailed()};
}

// Said once when the journal falls behind or the trace fails, and taken back
// when a later event has written the journal whole again, or the session ends.
void CRQZStopwatchDlg::WarnIfSessionFilesChanged(SessionFilesState before) {
    if (SessionFilesBehind() != before) ShowWarnings();
}

// A take-time and an hour restart have read the clock already: their reading
// is the segment's new start. A waiting-time field that holds no waiting time
// is recorded as what the countdown corrects it to.
CRQZStopwatchDlg::JournalFieldPlaces CRQZStopwatchDlg::JournalFieldsInPlace() {
    return {&m_bLoggingOn,    &m_log.m_bLogOpen,      &m_bSound,          &m_bKeyLock,
            &m_tKeyLockTimeMs, &m_tKeyLockBufferMs, &m_tKeyLockPitMs, &m_bCountdown,
            &m_bSecondsBar,   &m_nHundredth,    &m_nNextBeep,       &m_bPrecise};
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
    if (event == JournalEvent::Line) record.line = m_gpsSettings.line;
    return record;
}

void CRQZStopwatchDlg::EndSessionJournal() {
    if (!m_bJournalEnabled) return;
    const SessionFilesState before = SessionFilesBehind();
    m_journal.End(FormatJournalRecord(RecordOfNow(JournalEvent::End)));
    m_prognoseTrace.End();
    WarnIfSessionFilesChanged(before);
}

// The disk's answer to a write through comes after the write: a journal it
// failed is written whole again at once, a trace it failed is given up, as
// when the write itself fails.
void CRQZStopwatchDlg::TakeLateWriteFailures() {
    const std::vector<std::string> failed = m_platform.TakeLateWriteFailures();
    if (failed.empty()) return;
    const SessionFilesState before = SessionFilesBehind();
    for (const std::string& name : failed) {
        if (name == kJournalFileName) m_journal.FailedLate();
        if (name == kTraceFileName) m_prognoseTrace.FailedLate();
    }
    WarnIfSessionFilesChanged(before);
}

}  // namespace lapwatch
