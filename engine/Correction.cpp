// Takes back the last take-time: the segment closed last runs on from its own
// start, as if the wrong press had never happened.

#include <cstdlib>

#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"

namespace lapwatch {

void CRQZStopwatchDlg::OnBnClickedCorrection() {
    SettleHeldPress();
    if (!Confirm("Wirklich letzte Runde korrigieren? ACHTUNG: eine Korrektur ist unwiderruflich!",
                 "Rundenkorrektur best\xE4tigen"))
        return;

    // The averages cannot be restored, since the re-opened lap's time stays in
    // their sums and is added again when it closes.
    m_bAveragesInvalid = true;

    const int running = m_nCurLap;
    if (!IsCorrectionPossible(running)) return;
    const int reopened = running - 1;
    if (const ConfirmationLapInfo* lap = ConfirmationLapOf(reopened)) {
        const int absolute = std::abs(m_nLapDeviation[IndexOf(*lap)]);
        m_nPenTotal -= absolute;
        m_nDevTotal -= absolute;
    }
    --m_nLastLap;
    m_nCurLap = reopened;
    m_tLapStart = m_tSegmentStart[reopened];
    m_tHoursDroppedMs = 0;
    DisplayOf(reopened) = kRunningText;
    DisplayOf(running).clear();
    Refresh();
    RecordInJournal(JournalEvent::Correction);
}

}  // namespace lapwatch
