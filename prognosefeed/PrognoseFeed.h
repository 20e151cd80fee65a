#pragma once
// The Prognose follows the stopwatch: the running segment and its start, and
// every fix the receiver gives. The set-time laps' fixes go to the trace file
// as well, so that a resumed session has its traces back. It exists only
// while GPS is on.

#include <cstdint>
#include <memory>

#include "gps/GpsState.h"
#include "journal/PrognoseTrace.h"
#include "prognose/Prognose.h"
#include "prognose/PrognoseView.h"
#include "trial/TrialState.h"

namespace lapwatch {

class GpsTiming;

class PrognoseFeed {
public:
    explicit PrognoseFeed(PrognoseTraceFile& trace) : m_trace(trace) {}

    // GPS is on: the Prognose starts following.
    void Enable() { m_prognose = std::make_unique<Prognose>(); }
    // nullptr while GPS is off.
    const Prognose* Get() const { return m_prognose.get(); }

    // The receiver's new fixes, for the segment that runs now.
    void Feed(GpsTiming& gps, const TrialState& trial);
    // What the Prognose window shows, with the receiver in the given state.
    PrognoseView View(const GpsState& gps, const TrialState& trial) const;
    // True once when a confirmation lap with a reference starts (or runs on
    // after a resume): the Prognose window opens by itself.
    bool TakeWindowOpening();

    // A session resumes: the traces it had, and the running lap's when the file has its start.
    void RestoreTrace(int64_t sessionUtcMs, const TrialState& trial);

private:
    void FollowLap(const TrialState& trial);

    PrognoseTraceFile& m_trace;
    std::unique_ptr<Prognose> m_prognose;
    int m_lap = 0;           // the segment the Prognose follows
    int64_t m_lapStart = 0;  // and its start on the clock
    int m_openedFor = 0;     // the confirmation lap the window last opened by itself for
};

}  // namespace lapwatch
