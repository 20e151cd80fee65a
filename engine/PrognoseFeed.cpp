// The Prognose follows the stopwatch: the running segment and its start, and
// every fix the receiver gives.

#include "engine/RQZStopwatchDlg.h"
#include "gps/GpsTiming.h"
#include "prognose/Prognose.h"

namespace lapwatch {

// A take-time, a correction or a stop shows in the Prognose at the next fix,
// which the line's crossing (or the press) lies before: the set lap's trace
// then starts with the fix before the line.
void CRQZStopwatchDlg::FeedPrognose() {
    if (m_nPrognoseLap != m_nCurLap || m_tPrognoseLapStart != m_tLapStart) {
        m_nPrognoseLap = m_nCurLap;
        m_tPrognoseLapStart = m_tLapStart;
        m_pPrognose->LapStarted(m_nCurLap, static_cast<double>(m_pGps->UtcOf(m_tLapStart)));
    }
    for (const GpsFix& fix : m_pGps->NewFixes()) m_pPrognose->Add(fix);
}

}  // namespace lapwatch
