// The Prognose follows the stopwatch: the running segment and its start, and
// every fix the receiver gives. The set-time laps' fixes go to the trace file
// as well, so that a resumed session has its traces back.

#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"
#include "gps/GpsTiming.h"
#include "prognose/Prognose.h"

namespace lapwatch {

// A take-time, a correction or a stop shows in the Prognose at the next fix,
// which the line's crossing (or the press) lies before: the set lap's trace
// then starts with the fix before the line.
void CRQZStopwatchDlg::FeedPrognose() {
    const SessionFilesState before = SessionFilesBehind();
    if (m_nPrognoseLap != m_trial.m_nCurLap || m_tPrognoseLapStart != m_trial.m_tLapStart) {
        m_nPrognoseLap = m_trial.m_nCurLap;
        m_tPrognoseLapStart = m_trial.m_tLapStart;
        const double startUtcMs = static_cast<double>(m_pGps->UtcOf(m_trial.m_tLapStart));
        m_pPrognose->LapStarted(m_trial.m_nCurLap, startUtcMs);
        m_prognoseTrace.LapStarted(m_trial.m_nCurLap, startUtcMs);
    }
    for (const GpsFix& fix : m_pGps->NewFixes()) {
        m_pPrognose->Add(fix);
        m_prognoseTrace.Add(fix);
    }
    WarnIfSessionFilesChanged(before);
}

// The Prognose learns of a new segment only at the next fix: until then, and
// while the caption says there is no fix, it has nothing to show.
PrognoseView CRQZStopwatchDlg::GetPrognoseView() {
    if (!m_pPrognose) return PrognoseViewOf(std::nullopt, nullptr, 0.0, std::nullopt);
    const GpsState gps = m_pGps->StateAt(ReadTick(), m_gpsSettings.port);
    const bool hasFix = gps.kind == GpsStateKind::Rate || gps.kind == GpsStateKind::LineSet;
    const bool current = m_pPrognose->Segment() == m_trial.m_nCurLap;
    const ConfirmationLapInfo* lap = ConfirmationLapOf(m_trial.m_nCurLap);
    return PrognoseViewOf(hasFix && current ? m_pPrognose->Delta() : std::nullopt, lap ? lap->name : nullptr,
                          m_pPrognose->MetresIntoLap(), gps);
}

bool CRQZStopwatchDlg::TakePrognoseWindowOpening() {
    if (!m_pPrognose || !m_pPrognose->LapName()) {
        m_nPrognoseOpenedFor = 0;
        return false;
    }
    if (m_pPrognose->Segment() == m_nPrognoseOpenedFor) return false;
    m_nPrognoseOpenedFor = m_pPrognose->Segment();
    return true;
}

void CRQZStopwatchDlg::StartPrognoseTrace(int64_t sessionUtcMs) {
    if (m_pPrognose) m_prognoseTrace.Create(sessionUtcMs);
}

// The lap that runs is the Prognose's already when the file has its start:
// the next fix goes on with it rather than starting it again.
void CRQZStopwatchDlg::RestorePrognoseTrace(int64_t sessionUtcMs) {
    if (!m_pPrognose) return;
    if (!m_prognoseTrace.Restore(sessionUtcMs, *m_pPrognose)) return m_prognoseTrace.Create(sessionUtcMs);
    if (m_pPrognose->Segment() != m_trial.m_nCurLap) return;
    m_nPrognoseLap = m_trial.m_nCurLap;
    m_tPrognoseLapStart = m_trial.m_tLapStart;
}

}  // namespace lapwatch
