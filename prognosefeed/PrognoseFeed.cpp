#include "prognosefeed/PrognoseFeed.h"

#include "gps/GpsTiming.h"
#include "trial/Segments.h"

namespace lapwatch {

void PrognoseFeed::FollowLap(const TrialState& trial) {
    m_lap = trial.m_nCurLap;
    m_lapStart = trial.m_tLapStart;
}

// A take-time, a correction or a stop shows in the Prognose at the next fix,
// which the line's crossing (or the press) lies before: the set lap's trace
// then starts with the fix before the line.
void PrognoseFeed::Feed(GpsTiming& gps, const TrialState& trial) {
    if (m_lap != trial.m_nCurLap || m_lapStart != trial.m_tLapStart) {
        FollowLap(trial);
        const double startUtcMs = static_cast<double>(gps.UtcOf(trial.m_tLapStart));
        m_prognose->LapStarted(trial.m_nCurLap, startUtcMs);
        m_trace.LapStarted(trial.m_nCurLap, startUtcMs);
    }
    for (const GpsFix& fix : gps.NewFixes()) {
        m_prognose->Add(fix);
        m_trace.Add(fix);
    }
}

// The Prognose learns of a new segment only at the next fix: until then, and
// while the caption says there is no fix, it has nothing to show.
PrognoseView PrognoseFeed::View(const GpsState& gps, const TrialState& trial) const {
    const bool hasFix = gps.kind == GpsStateKind::Rate || gps.kind == GpsStateKind::LineSet;
    const bool current = m_prognose->Segment() == trial.m_nCurLap;
    const ConfirmationLapInfo* lap = ConfirmationLapOf(trial.m_nCurLap);
    return PrognoseViewOf(hasFix && current ? m_prognose->Delta() : std::nullopt, lap ? lap->name : nullptr,
                          m_prognose->MetresIntoLap(), gps);
}

bool PrognoseFeed::TakeWindowOpening() {
    if (!m_prognose || !m_prognose->LapName()) {
        m_openedFor = 0;
        return false;
    }
    if (m_prognose->Segment() == m_openedFor) return false;
    m_openedFor = m_prognose->Segment();
    return true;
}

// The lap that runs is the Prognose's already when the file has its start:
// the next fix goes on with it rather than starting it again.
void PrognoseFeed::RestoreTrace(int64_t sessionUtcMs, const TrialState& trial) {
    if (!m_prognose) return;
    if (!m_trace.Restore(sessionUtcMs, *m_prognose)) return m_trace.Create(sessionUtcMs);
    if (m_prognose->Segment() == trial.m_nCurLap) FollowLap(trial);
}

}  // namespace lapwatch
