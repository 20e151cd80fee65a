#pragma once
// The trace of a set-time lap: every fix's place and velocity in the lap's
// local frame, its time since the lap's start and its distance along the
// lap's path. A confirmation lap's fix is placed on it by the point of the
// path nearest to it, within a stretch of the path around the place matched
// last; between two fixes the path is the crossing's (bowed by the change of
// velocity), so its time there is good to a hundredth also at 1 Hz.

#include <cstddef>
#include <optional>
#include <vector>

#include "gps/Crossing.h"

namespace lapwatch {

struct TracePoint {
    PathPoint path;         // seconds since the lap's start
    bool hasVelocity = false;
    double distance = 0.0;  // metres along the trace from its first point
};

// A place on the trace, between two consecutive points.
struct TracePlace {
    size_t index = 0;        // of the point before it
    double fraction = 0.0;   // of the time between the two points
    double seconds = 0.0;    // the set lap's time there
    double distance = 0.0;   // along the trace
    double speed = 0.0;      // the set lap's speed there, m/s
    double offMetres = 0.0;  // from the place matched to it
};

// A fix's velocity from its speed and course; nothing when it lacks either.
std::optional<Vec2> VelocityOfFix(const GpsFix& fix);

class ReferenceTrace {
public:
    // Points come in time order; a point without velocity lies on a straight
    // path to its neighbours.
    void Add(double seconds, Vec2 position, std::optional<Vec2> velocity);
    const std::vector<TracePoint>& Points() const { return m_points; }
    bool CanMatch() const { return m_points.size() >= 2; }
    // The distance along the trace at the lap's start: the trace may begin
    // with the fix before the line.
    double DistanceAtLapStart() const;

    // The place of the trace nearest to position among those between two
    // distances along it; nothing while the trace has fewer than two points.
    std::optional<TracePlace> NearestWithin(Vec2 position, double fromDistance, double toDistance) const;

private:
    void PathOf(size_t index, PathPoint& from, PathPoint& to) const;
    TracePlace PlaceOnPath(size_t index, Vec2 position, double startFraction) const;

    std::vector<TracePoint> m_points;
};

}  // namespace lapwatch
