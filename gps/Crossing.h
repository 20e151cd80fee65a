#pragma once
// The car's crossing of the timing line, found between two consecutive fixes
// and timed on a path through both that bends with their velocity vectors. At
// 1 Hz a straight line between the two positions misses by tens of
// milliseconds in a braking zone or a bend; this path stays within a few.

#include <cmath>
#include <optional>

#include "gps/FixFilter.h"
#include "gps/Nmea.h"

namespace lapwatch {

struct Vec2 {
    double x = 0.0;  // metres east
    double y = 0.0;  // metres north
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double k, Vec2 a) { return {k * a.x, k * a.y}; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

struct LatLon {
    double latitude = 0.0;
    double longitude = 0.0;
};

// A flat projection around an origin on the WGS84 ellipsoid, with the
// ellipsoid's radii there: good to millimetres over the few hundred metres
// around a line, and every straight line in it is straight in degrees too.
class LocalProjection {
public:
    explicit LocalProjection(LatLon origin);
    Vec2 ToLocal(LatLon point) const;
    LatLon ToDegrees(Vec2 point) const;

private:
    LatLon m_origin;
    double m_metresPerRadianEast;
    double m_metresPerRadianNorth;
};

// Where the car is and how it moves, seconds after a fix of reference.
struct PathPoint {
    double seconds = 0.0;
    Vec2 position;
    Vec2 velocity;  // metres a second
};

// Velocity from speed and course over ground (clockwise from north).
Vec2 VelocityOf(double speedMs, double courseDeg);

// The car's path from one point to the next, at a fraction of the way: the
// straight line between the two positions, bowed by the change of velocity
// between them. It is exact under constant acceleration (braking on a
// straight, a steady bend to second order), and the positions' noise enters
// it as it enters the straight line. A cubic through both velocity vectors
// (Hermite) is as exact without noise but amplifies the positions' noise
// (bench/GpsTimingBench.cpp measures both).
Vec2 PathAt(const PathPoint& from, const PathPoint& to, double fraction);
Vec2 PathVelocityAt(const PathPoint& from, const PathPoint& to, double fraction);

// The second point lies where the first, both velocities and the time between
// put the car (under constant acceleration, halfway between the velocities).
bool PositionsAgree(const PathPoint& from, const PathPoint& to);
// Both points move alike, in speed and course: a straight at a steady speed.
bool MovesAlike(const PathPoint& from, const PathPoint& to);

// The timing line in the local frame: its middle, the unit vector along it and
// half its length. Ahead is the side a crossing in the line's direction goes to.
struct LineFrame {
    Vec2 middle;
    Vec2 along;
    double halfLength = 0.0;

    Vec2 Normal() const { return {along.y, -along.x}; }
    double Ahead(Vec2 point) const { return Dot(point - middle, Normal()); }
    double Along(Vec2 point) const { return Dot(point - middle, along); }
};

LineFrame LineFrameOf(const LocalProjection& projection, LatLon end1, LatLon end2);

// The first fraction of the way at which a path from behind the line (at 0)
// to ahead of it or on it (at 1) meets the line, or nothing when it passes
// beside the line's ends. The path is any callable from fraction to position.
template <typename Path>
std::optional<double> CrossingFraction(const LineFrame& line, double direction, const Path& pathAt) {
    constexpr int kSteps = 16;       // finer than any turn of a cubic between two fixes
    constexpr int kBisections = 48;  // far below a microsecond
    auto ahead = [&](double fraction) { return direction * line.Ahead(pathAt(fraction)); };
    if (!(ahead(0.0) < 0.0) || !(ahead(1.0) >= 0.0)) return std::nullopt;
    double low = 0.0;
    double high = 1.0;
    for (int step = 1; step <= kSteps; ++step) {
        const double fraction = static_cast<double>(step) / kSteps;
        if (ahead(fraction) >= 0.0) {
            high = fraction;
            break;
        }
        low = fraction;
    }
    for (int i = 0; i < kBisections; ++i) {
        const double middle = 0.5 * (low + high);
        (ahead(middle) >= 0.0 ? high : low) = middle;
    }
    if (std::fabs(line.Along(pathAt(high))) > line.halfLength) return std::nullopt;
    return high;
}

// Fixes further apart than this are not one stretch of the drive, unless the
// car moved alike on both sides of the gap: then the path bridges it.
constexpr double kLongestFixGapSeconds = 2.0;
constexpr double kLongestBridgedGapSeconds = 5.0;
constexpr double kSetLineLengthMetres = 60.0;

// A crossing found between two fixes.
struct LineCrossing {
    double utcMs;  // the instant, GPS time, to fractions of a millisecond
};

// The timing line and the fixes that come, one after the other. A crossing
// counts only in the session's direction, which the car's course at the
// session's start gives the line, or the ends of a line a press set; before
// that no crossing counts, and none ever decides the direction. After a
// crossing the line waits until the car is clear of it.
class LineCrossingFinder {
public:
    LineCrossingFinder(LatLon end1, LatLon end2);
    // The line through the car's place at the press, on the path between the
    // fix before it and the fix after, across the car's way there, 60 m long.
    static std::optional<LineCrossingFinder> ThroughPress(const GpsFix& before, const GpsFix& after, double pressUtcMs);
    // A line that ThroughPress made, kept by its ends, which carry the car's
    // direction at the press.
    static LineCrossingFinder SetByPress(LatLon end1, LatLon end2) { return LineCrossingFinder(end1, end2, 1.0); }

    // The session starts: the direction is the car's course at its start
    // when the car is at the line then, or else that of the session's first
    // crossing. A line a press set keeps its own.
    void StartSession(const std::optional<GpsFix>& fixAtStart);
    // The direction the session's start gave, once: +1 from end1 to end2's right side, -1 the other way.
    std::optional<double> TakeDirectionDecided();

    // A crossing between the fixes judged so far and this one.
    std::optional<LineCrossing> Add(const GpsFix& fix);
    // A fix that disagrees with the one before waits for the next to judge it.
    bool IsWaiting() const { return m_filter.IsWaiting(); }
    // True once after a gap in the fixes across the line that no path bridges.
    bool TakeLineMissed();
    LatLon End1() const { return m_end1; }
    LatLon End2() const { return m_end2; }

private:
    LineCrossingFinder(LatLon end1, LatLon end2, double direction);
    void Follow(const GpsFix& fix, std::optional<LineCrossing>& crossing);
    void Decide(double direction);
    std::optional<double> FirstCrossingOfTheSession(const PathPoint& from, const PathPoint& to);
    std::optional<double> CrossingFractionOf(const PathPoint& from, const PathPoint& to) const;
    bool IsNear(Vec2 position) const;
    bool IsClear(Vec2 position) const;
    bool CrossesOnTheChord(const PathPoint& from, const PathPoint& to) const;

    LatLon m_end1, m_end2;
    LocalProjection m_projection;
    LineFrame m_line;
    double m_direction = 0.0;  // +1 or -1; 0 while no crossing counts
    bool m_directionFromEnds = false;
    bool m_awaitingDirection = false;
    bool m_directionDecided = false;
    bool m_armed = true;
    double m_drivenSinceCrossing = 0.0;  // by the car's own speed
    bool m_lineMissed = false;
    FixFilter m_filter;
    std::optional<GpsFix> m_previous;
};

// Both fixes in one frame, seconds after the first, with their velocities; a
// fix without speed and course moves along the straight line between the two.
// False unless both have a position and lie at most longestSeconds apart.
bool PathPointsOf(const LocalProjection& projection, const GpsFix& before, const GpsFix& after, PathPoint& from,
                  PathPoint& to, double longestSeconds = kLongestFixGapSeconds);

}  // namespace lapwatch
