// Records each event of a session in the journal as it happens; a clean end
// of the session deletes the journal.

#include "engine/RQZStopwatchDlg.h"
#include "engine/Segments.h"

namespace lapwatch {

void CRQZStopwatchDlg::RecordInJournal(JournalEvent event) {
    if (!m_bJournalEnabled || m_bRebuilding) return;
    const bool press = event == JournalEvent::Press;
    if (press && m_nCurLap == 0) {
        LocalDateTime now;
        if (!m_platform.LocalNow(now)) now = LocalDateTime{};
        m_journal.Create(FormatJournalHeader(now, m_tSessionStart) + FormatJournalRecord(RecordOfNow(event)));
        return;
    }
    // The completing press ends the session at once: there is nothing left to resume.
    if (press && m_nLastLap == kSegmentCount) return;
    m_journal.Append(FormatJournalRecord(RecordOfNow(event)));
}

// A press and an hour restart have read the clock already: their reading is
// the segment's new start.
JournalRecord CRQZStopwatchDlg::RecordOfNow(JournalEvent event) {
    JournalRecord record;
    record.event = event;
    record.clockMs = event == JournalEvent::Press || event == JournalEvent::HourRestart ? m_tLapStart : ReadTick();
    record.utcMs = m_platform.ReadUtcMs();
    record.lapMs = m_tLapMs;
    const WaitingTime waiting = ClampCountdownSpins();
    record.waitMinutes = waiting.minutes;
    record.waitSeconds = waiting.seconds;
    for (size_t i = 0; i < kJournalFieldCount; ++i) record.fields[i] = this->*kJournalFields[i].member;
    return record;
}

void CRQZStopwatchDlg::EndSessionJournal() { m_journal.Delete(); }

}  // namespace lapwatch
