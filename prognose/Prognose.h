#pragma once
// The Prognose of a session: the traces of both set-time laps, kept while
// they run, and the delta of the confirmation lap that runs now to the set lap
// it repeats (1A to 3A to set lap 1, 1B to 3B to set lap 2).

#include <array>
#include <optional>

#include "gps/Nmea.h"
#include "prognose/LapDelta.h"
#include "trial/Segments.h"

namespace lapwatch {

// Segments 2 and 7, whose traces the confirmation laps are compared with.
bool IsSetLap(int segment);

class Prognose {
public:
    // The stopwatch's segment changed at a GPS instant (0: no session).
    void LapStarted(int segment, double startUtcMs);
    void Add(const GpsFix& fix);
    int Segment() const { return m_segment; }

    // What the read-out shows: the delta at the last fix, nothing without a
    // reference, without a fix, or outside a confirmation lap.
    std::optional<double> Delta() const { return m_delta; }
    std::string Text() const { return PrognoseText(m_delta); }
    // The confirmation lap ("1A") whose delta runs, or nullptr.
    const char* LapName() const;
    // Along the set lap's path, from the line to where the car was found last.
    double MetresIntoLap() const { return m_metresIntoLap; }
    const ReferenceTrace* TraceOf(int setLapSegment) const;

private:
    ReferenceTrace* RecordingTrace();
    std::optional<Vec2> PlaceOf(const GpsFix& fix);
    bool IsOnTime(const GpsFix& fix);
    bool FollowsLastFix(const GpsFix& fix);
    void Take(const GpsFix& fix);

    std::optional<LocalProjection> m_projection;  // round the session's first fix
    std::array<ReferenceTrace, kSetLapCount> m_traces;  // set lap 1 and set lap 2
    int m_segment = 0;
    double m_lapStartUtcMs = 0.0;
    std::optional<GpsFix> m_lastFix;  // taken
    std::optional<GpsFix> m_farFix;   // the last fix, when it was not on time
    std::optional<LapDelta> m_lapDelta;
    const ReferenceTrace* m_reference = nullptr;  // of the confirmation lap that runs
    std::optional<double> m_delta;
    double m_metresIntoLap = 0.0;
};

}  // namespace lapwatch
