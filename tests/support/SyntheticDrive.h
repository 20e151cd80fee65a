#pragma once
// A synthetic drive round a closed track of the Nordschleife's length, with
// the true instant of every crossing known: the tests, the benchmark and the
// window test's feeder measure GPS timing against it.
//
// The track is a smooth closed curve through a hand-drawn outline (straights,
// fast sweepers, hairpins), scaled to its length. The car goes as fast as the
// grip in the bends, its acceleration and its brakes allow, so it brakes hard
// before bends and accelerates out of them. Between two points of the speed
// table one metre apart the acceleration is constant, so time, distance and
// speed follow from each other exactly.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gps/Crossing.h"
#include "gps/Nmea.h"

namespace lapwatch::test {

class SyntheticTrack {
public:
    explicit SyntheticTrack(double lengthMetres = 20800.0);
    // Through another outline, in any unit, scaled to the length.
    SyntheticTrack(std::vector<Vec2> outline, double lengthMetres);
    double Length() const { return m_length; }
    // At a distance along the track, taken round the lap.
    Vec2 PlaceAt(double distance) const;
    // Metres per metre of distance: unit length, the way the car goes.
    Vec2 DirectionAt(double distance) const;
    double CurvatureAt(double distance) const;  // 1/m, either sign

private:
    void MeasureCurve();
    int OutlinePoints() const { return static_cast<int>(m_outline.size()); }
    double ParameterAt(double distance, double& metresPerUnit) const;
    Vec2 CurveAt(double parameter) const;
    Vec2 CurveDerivativeAt(double parameter) const;

    std::vector<Vec2> m_outline;
    std::vector<double> m_distanceAt;  // by curve parameter, in steps of 1/kStepsPerPiece
    double m_length = 0.0;
};

struct DriveLimits {
    double topSpeed = 62.0;        // m/s
    double lateral = 9.0;          // m/s² in bends
    double acceleration = 5.0;     // m/s² from low speed, less towards top speed
    double braking = 9.0;          // m/s²
    double startSpeed = 25.0;      // m/s at the start of the first lap
};

// A short oval whose lap takes about five seconds at the quick limits: for
// tests that feed a whole trial in real time. The limits are far beyond a
// car's; what such a test needs is the geometry of crossings and the time.
std::vector<Vec2> OvalOutline();
constexpr double kQuickOvalMetres = 200.0;
constexpr DriveLimits kQuickOvalLimits{62.0, 120.0, 10.0, 15.0, 45.0};

class SyntheticDrive {
public:
    SyntheticDrive(const SyntheticTrack& track, int laps, const DriveLimits& limits = {});
    const SyntheticTrack& Track() const { return m_track; }
    double Duration() const { return m_secondsAt.back(); }
    double DistanceCovered() const { return static_cast<double>(m_speedAt.size() - 1); }

    double DistanceAt(double seconds) const;
    double SecondsAt(double distance) const;
    double SpeedAt(double seconds) const;
    Vec2 PlaceAt(double seconds) const { return m_track.PlaceAt(DistanceAt(seconds)); }
    Vec2 VelocityAt(double seconds) const;

    // Every instant the car passes a distance along the lap, lap after lap.
    std::vector<double> PassingSeconds(double lapDistance) const;

private:
    size_t CellAt(double seconds) const;

    const SyntheticTrack& m_track;
    std::vector<double> m_speedAt;    // by metre of the drive
    std::vector<double> m_secondsAt;  // by metre of the drive
};

// Where the drive is on the globe: its track's origin at the start and finish.
struct DriveOnGlobe {
    LatLon origin{50.3356, 6.9475};
    int64_t startUtcMs = 1783244520000;  // 2026-07-05 09:42 UTC
};

struct FixOptions {
    int periodMs = 100;           // 1000 / rate
    int firstFixMs = 0;           // after the drive's start
    double noiseMetres = 0.0;     // standard deviation east and north, white
    uint64_t seed = 1;
    double dropoutFrom = -1.0;    // seconds: no fixes from then on
    double dropoutSeconds = 0.0;  // for so long
};

// A valid, dated fix of a place and velocity in the projection's frame.
GpsFix FixAt(const LocalProjection& projection, int64_t utcMs, Vec2 place, Vec2 velocity);

// The receiver's fixes of the drive; speed and course are the true ones.
std::vector<GpsFix> FixesOf(const SyntheticDrive& drive, const FixOptions& options, const DriveOnGlobe& globe = {});

// Any path the car takes: place and velocity by seconds since its start.
struct TimedPath {
    double duration = 0.0;
    std::function<Vec2(double)> placeAt;
    std::function<Vec2(double)> velocityAt;
};
std::vector<GpsFix> FixesAlong(const TimedPath& path, const FixOptions& options, const DriveOnGlobe& globe = {});

// The fixes as a receiver sends them: RMC and GGA each, CR LF.
std::string NmeaOf(const std::vector<GpsFix>& fixes);

// A car that stops on its way: it brakes evenly to a standstill at a distance
// of the drive, stands, pulls away as evenly and goes on as the drive did.
// While it stands its receiver's positions scatter (white, east and north).
struct StopOnTheWay {
    double atDistance = 0.0;  // metres of the drive
    double brakeSeconds = 4.0;  // to the standstill, and as long to pull away
    double standSeconds = 20.0;
    double noiseMetres = 0.3;
};
TimedPath WithStop(const SyntheticDrive& drive, const StopOnTheWay& stop);
// When the car with the stop first passes a distance of the drive.
double SecondsWithStop(const SyntheticDrive& drive, const StopOnTheWay& stop, double distance);

// The drive begun elsewhere on the track: metres ahead of the track's start.
TimedPath DriveFrom(const SyntheticDrive& drive, double startMetres);

// A fix whose position is off by metres east and north (multipath, a jump):
// its time, speed and course stay the receiver's.
GpsFix Displaced(const GpsFix& fix, Vec2 byMetres, const DriveOnGlobe& globe = {});
// The fix nearest an instant of GPS time.
size_t FixNearest(const std::vector<GpsFix>& fixes, int64_t utcMs);

// One epoch of a receiver as it reaches the stopwatch: the sentences it sends
// and when each arrives on the stopwatch's clock.
struct ReceiverEpoch {
    enum class Sends { RmcAndGga, GgaOnly, RmcOnly };
    int64_t arrivalMs = 0;
    GpsFix fix;                // as the sentences say it: the receiver's time
    bool leapSecond = false;   // the time reads 23:59:60 of the day before fix.utcMs's
    Sends sends = Sends::RmcAndGga;
};
// A sentence with its arrival, for lapwatch-replay --arrivals.
struct SentenceArrival {
    int64_t ms;            // since the first sentence's arrival, on the stopwatch's clock
    std::string sentence;  // without its line end
};
// The sentences of the epochs, the RMC on the epoch's arrival and the GGA a
// few milliseconds after it, as a serial line at 115200 Bd brings them.
std::vector<SentenceArrival> ArrivalsOf(const std::vector<ReceiverEpoch>& epochs);
// "<ms>\t<sentence>" a line, as lapwatch-replay --arrivals reads them.
std::string ArrivalsText(const std::vector<SentenceArrival>& arrivals);

// A 60 m line across the track at a distance along it, its first end on the left.
struct LineEnds {
    LatLon end1;
    LatLon end2;
};
LineEnds LineAcross(const SyntheticTrack& track, double lapDistance, const DriveOnGlobe& globe = {});

}  // namespace lapwatch::test
