// The key lock keeps a stray or bouncing press from closing a segment that
// cannot plausibly be over yet.

#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"

namespace lapwatch {

void CRQZStopwatchDlg::UpdateKeyLock() {
    const ConfirmationLapInfo* confirmation = ConfirmationLapOf(m_trial.m_nLastLap);
    if (!m_options.m_bKeyLock)
        m_tKeyLockUntilMs = 0;
    else if (confirmation)
        m_tKeyLockUntilMs = m_trial.SetTimeMsOf(*confirmation) - m_options.m_tKeyLockBufferMs;
    else if (m_trial.m_nLastLap == kFuelLapsSegment)
        m_tKeyLockUntilMs = m_options.m_tKeyLockPitMs;
    else
        m_tKeyLockUntilMs = m_options.m_tKeyLockTimeMs;

    const int64_t until = m_tKeyLockUntilMs;
    const int64_t segmentMs = m_trial.WholeSegmentMs(m_trial.m_tLapMs);
    if (segmentMs >= until) {
        m_strKeyLock.clear();
        return;
    }
    // Rounded up to whole seconds, so the read-out never shows zero while locked.
    const int64_t remaining = until - segmentMs + 1000;
    m_nKeyLockMin = Low32(remaining) / 60000;
    m_nKeyLockSec = Low32(remaining / 1000) % 60;
    m_strKeyLock =
        (TickText() << "Tastensperre aktiv!\n(-" << Pad{m_nKeyLockMin, 2} << ":" << Pad{m_nKeyLockSec, 2} << ")").View();
}

// A press at the threshold itself is still refused; a negative threshold, from
// a set time shorter than the buffer, never refuses.
bool CRQZStopwatchDlg::IsRefusedByKeyLock(int64_t lapMs) const {
    return m_trial.m_nCurLap != 0 && m_tKeyLockUntilMs != 0 && m_trial.WholeSegmentMs(lapMs) <= int64_t{m_tKeyLockUntilMs};
}

void CRQZStopwatchDlg::OnBnClickedKeyLock(int state) {
    SettleHeldPress();
    m_options.m_bKeyLock = state;
    RecordInJournal(JournalEvent::Options);
}

}  // namespace lapwatch
