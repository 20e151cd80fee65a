#pragma once
// A lap of a synthetic drive driven again on the same path, at the first
// lap's pace stretched in time by a factor, with a stop on the way if asked:
// the car brakes to a standstill, waits and pulls away, each over a few
// seconds. What the first lap's clock read at the car's place is known at
// every instant, so the Prognose's delta is known exactly.

#include "tests/support/SyntheticDrive.h"

namespace lapwatch::test {

// Braking to a standstill, and pulling away, take so long.
constexpr double kStopRampSeconds = 4.0;

struct LapPace {
    double stretch = 1.0;        // this lap's seconds per second of the first lap
    double stopAtSeconds = -1.0; // the first lap's time where the braking starts
    double stopSeconds = 0.0;     // standing still
};

class RepeatedLap {
public:
    // The first lap: the drive from one instant for so many seconds.
    RepeatedLap(const SyntheticDrive& drive, double firstLapStart, double firstLapSeconds, const LapPace& pace = {});
    double Duration() const { return m_duration; }
    // The first lap's time at the place where this lap is at seconds into it.
    double FirstLapSecondsAt(double seconds) const;
    double DeltaAt(double seconds) const { return seconds - FirstLapSecondsAt(seconds); }
    TimedPath Path() const;

private:
    double RateAt(double seconds) const;  // of the first lap's clock, by this lap's

    const SyntheticDrive& m_drive;
    double m_firstLapStart;
    LapPace m_pace;
    double m_stopStart = 0.0;  // this lap's seconds where the braking starts
    double m_duration = 0.0;
};

}  // namespace lapwatch::test
