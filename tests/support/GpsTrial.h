#pragma once
// A synthetic drive's sentences handed to the stopwatch on the simulated
// clock, as the receiver's reader hands them over: each at its fix's time plus
// a transport delay, stamped with the clock at its arrival.

#include <cstdint>
#include <string>
#include <vector>

#include "replay/SimulatedStopwatch.h"
#include "tests/support/SyntheticDrive.h"
#include "tests/support/TrialFixture.h"

namespace lapwatch::test {

constexpr double kLineDistance = 1000.0;  // along the lap, on the start and finish straight
constexpr int64_t kDelayMs = 50;          // from a fix's time to its sentences' arrival
constexpr int kLaps = 13;                 // twelve crossings after the first press, with the fuel laps' extra one

struct Arrival {
    int64_t atMs;  // since the drive's start
    std::string sentence;
};

// The fixes' sentences as they arrive, each at its fix's time plus the delay,
// in milliseconds since the drive's start.
std::vector<Arrival> ArrivalsOf(const std::vector<GpsFix>& fixes, const DriveOnGlobe& globe = {});

// 13 laps of the 20.8 km track at 10 Hz (or another rate), the line across
// the start and finish straight.
class Drive {
public:
    explicit Drive(int periodMs = 100);
    std::string LineSetting() const;

    SyntheticTrack track;
    SyntheticDrive drive;
    DriveOnGlobe globe;
    std::vector<Arrival> arrivals;
    std::vector<double> crossingMs;  // on the stopwatch's clock
};

const Drive& TheDrive();
const Drive& TheDriveAt1Hz();
// The same instants at every rate.
double Crossing(int index);

// Settings (the quiet ones unless others are given) with a section [gps]
// holding a port and the given keys.
std::string GpsSettingsText(const std::string& keys, const std::string& settings = kQuietSettings);

// Hands the drive's sentences (or others) to a stopwatch as they arrive. Time
// 0 of the stopwatch's platform lies at originMs of the drive: a stopwatch
// started again after a crash hears only what arrives from then on.
class DriveFeed {
public:
    explicit DriveFeed(int64_t originMs = 0, const std::vector<Arrival>& arrivals = TheDrive().arrivals);
    // Up to ms of the drive.
    void Until(SimulatedStopwatch& stopwatch, double ms);

private:
    const std::vector<Arrival>& m_arrivals;
    int64_t m_originMs;
    size_t m_next = 0;
    bool m_linkOpen = false;
};

class GpsTrial : public Trial {
public:
    // The stopwatch's time 0 lies at originMs of the drive; the arrivals
    // outlive the trial.
    explicit GpsTrial(const std::string& keys, const std::string& settings = kQuietSettings, int64_t originMs = 0,
                      const std::vector<Arrival>& arrivals = TheDrive().arrivals)
        : Trial(GpsSettingsText(keys, settings)), m_feed(originMs, arrivals) {}

    void FeedUntil(double ms) { m_feed.Until(stopwatch, ms); }
    int64_t PressAt(double ms);
    // A segment's read-out in milliseconds (hundredths).
    int64_t SegmentMs(int segment);
    // Recorded hundredths are the true time truncated; the crossings are timed
    // within a millisecond at 10 Hz.
    void ExpectSegment(int segment, double trueMs, double toleranceMs = 1.0);

private:
    DriveFeed m_feed;
};

}  // namespace lapwatch::test
