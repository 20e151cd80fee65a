#pragma once
// The Prognose: how far behind (+) or ahead (-) of its set lap a car on a
// confirmation lap is, at every fix, by the set lap's time at the place the
// car is now.

#include <optional>
#include <string>

#include "prognose/ReferenceTrace.h"

namespace lapwatch {

class LapDelta {
public:
    explicit LapDelta(const ReferenceTrace& reference) : m_reference(&reference) {}

    // A fix of the confirmation lap: seconds since the lap's start, its place
    // in the reference's frame and its speed over ground when it has one.
    // Nothing while the car is not found on the set lap's path.
    std::optional<double> Add(double secondsIntoLap, Vec2 position, std::optional<double> speedMs);
    // Metres along the set lap's path to where the car was found last.
    double MatchedDistance() const { return m_matchedDistance; }

private:
    double SetLapSecondsAt(double secondsIntoLap, const TracePlace& place, std::optional<double> speedMs);

    const ReferenceTrace* m_reference;
    double m_matchedDistance = 0.0;  // where the car was found last
    double m_matchedAt = 0.0;        // seconds into the lap
    std::optional<double> m_setLapSeconds;
    double m_lastSpeedRatio = 0.0;  // the car's speed over the set lap's there
    bool m_hasSpeedRatio = false;
};

// How the delta is shown: sign and hundredths as the deviation read-outs write
// them ("+0.84" slower than the set lap here, "-0.32" faster, "=0.00" on it),
// and "\x96" without one.
std::string PrognoseText(std::optional<double> deltaSeconds);
// The delta in the hundredths that the digits show.
int DeltaHundredths(double seconds);

}  // namespace lapwatch
