#include "gps/Crossing.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace lapwatch {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kSemiMajorAxis = 6378137.0;            // WGS84
constexpr double kEccentricitySquared = 6.69437999014e-3;  // WGS84
// Below this the course over ground says nothing about the car's heading.
constexpr double kSlowestForACourse = 1.0;
// Positions off by more than this from where the velocities put the car are
// not the car's: a bend's change of acceleration at 1 Hz or a second's error
// of speed stays well within, a stray fix lies tens of metres off.
constexpr double kStrayMetres = 10.0;
constexpr double kStrayMetresPerSecond = 3.0;
// Velocities alike on both sides of a gap: a course within some 10 degrees (a
// straight, or a sweeper of a kilometre or two), and a speed changed by a
// third at most, as on a straight out of a bend: the path follows both under
// steady acceleration.
constexpr double kAlikeCourseSine = 0.17;
constexpr double kAlikeShareOfSpeed = 0.3;
// After a crossing the line waits until the car is this far ahead of it, or
// this far beyond its ends: a car standing on the line, its fixes scattered
// across it, crosses once.
constexpr double kClearAheadMetres = 30.0;
constexpr double kClearBeyondMetres = 100.0;
// On a short track the car may never be that far from the line: it is clear
// too once its own speed says it drove this far since the crossing and it is
// off the line by more than its fixes scatter.
constexpr double kClearDrivenMetres = 100.0;
constexpr double kClearOffTheLineMetres = 10.0;
// A press this close to the line is the press at the crossing: the car's
// course then, when it crosses the line squarely, is the session's direction.
constexpr double kAtTheLineMetres = 30.0;
// A course that far from square to the line may still turn either way.
constexpr double kAcrossShareOfSpeed = 0.5;

LatLon MiddleOf(LatLon a, LatLon b) {
    return {0.5 * (a.latitude + b.latitude), 0.5 * (a.longitude + b.longitude)};
}

}  // namespace

LineFrame LineFrameOf(const LocalProjection& projection, LatLon end1, LatLon end2) {
    const Vec2 a = projection.ToLocal(end1);
    const Vec2 b = projection.ToLocal(end2);
    const double length = Length(b - a);
    LineFrame frame;
    frame.middle = 0.5 * (a + b);
    frame.along = length > 0.0 ? (1.0 / length) * (b - a) : Vec2{1.0, 0.0};
    frame.halfLength = 0.5 * length;
    return frame;
}

LocalProjection::LocalProjection(LatLon origin) : m_origin(origin) {
    const double sine = std::sin(origin.latitude * kRadiansPerDegree);
    const double w = 1.0 - kEccentricitySquared * sine * sine;
    const double primeVertical = kSemiMajorAxis / std::sqrt(w);
    m_metresPerRadianEast = primeVertical * std::cos(origin.latitude * kRadiansPerDegree);
    m_metresPerRadianNorth = kSemiMajorAxis * (1.0 - kEccentricitySquared) / (w * std::sqrt(w));
}

Vec2 LocalProjection::ToLocal(LatLon point) const {
    return {(point.longitude - m_origin.longitude) * kRadiansPerDegree * m_metresPerRadianEast,
            (point.latitude - m_origin.latitude) * kRadiansPerDegree * m_metresPerRadianNorth};
}

LatLon LocalProjection::ToDegrees(Vec2 point) const {
    return {m_origin.latitude + point.y / m_metresPerRadianNorth / kRadiansPerDegree,
            m_origin.longitude + point.x / m_metresPerRadianEast / kRadiansPerDegree};
}

Vec2 VelocityOf(double speedMs, double courseDeg) {
    const double course = courseDeg * kRadiansPerDegree;
    return {speedMs * std::sin(course), speedMs * std::cos(course)};
}

Vec2 PathAt(const PathPoint& from, const PathPoint& to, double fraction) {
    const double span = to.seconds - from.seconds;
    return (1.0 - fraction) * from.position + fraction * to.position -
           (0.5 * fraction * (1.0 - fraction) * span) * (to.velocity - from.velocity);
}

Vec2 PathVelocityAt(const PathPoint& from, const PathPoint& to, double fraction) {
    const double span = to.seconds - from.seconds;
    return (1.0 / span) * (to.position - from.position) - (0.5 * (1.0 - 2.0 * fraction)) * (to.velocity - from.velocity);
}

bool PositionsAgree(const PathPoint& from, const PathPoint& to) {
    const double span = to.seconds - from.seconds;
    const Vec2 expected = from.position + (0.5 * span) * (from.velocity + to.velocity);
    return Length(to.position - expected) <= kStrayMetres + kStrayMetresPerSecond * span;
}

bool MovesAlike(const PathPoint& from, const PathPoint& to) {
    const double speedFrom = Length(from.velocity), speedTo = Length(to.velocity);
    const double slower = std::min(speedFrom, speedTo);
    const double turn = from.velocity.x * to.velocity.y - from.velocity.y * to.velocity.x;
    return slower >= kSlowestForACourse && Dot(from.velocity, to.velocity) > 0.0 &&
           std::fabs(turn) <= kAlikeCourseSine * speedFrom * speedTo &&
           std::fabs(speedTo - speedFrom) <= kAlikeShareOfSpeed * slower;
}

bool PathPointsOf(const LocalProjection& projection, const GpsFix& before, const GpsFix& after, PathPoint& from,
                  PathPoint& to, double longestSeconds) {
    if (!before.HasPosition() || !after.HasPosition()) return false;
    const double span = static_cast<double>(after.utcMs - before.utcMs) / 1000.0;
    if (span <= 0.0 || span > longestSeconds) return false;
    from = {0.0, projection.ToLocal({*before.latitude, *before.longitude}), {}};
    to = {span, projection.ToLocal({*after.latitude, *after.longitude}), {}};
    const Vec2 chord = (1.0 / span) * (to.position - from.position);
    for (auto [fix, point] : {std::pair{&before, &from}, std::pair{&after, &to}})
        point->velocity = fix->speedMs && fix->courseDeg ? VelocityOf(*fix->speedMs, *fix->courseDeg) : chord;
    return true;
}

LineCrossingFinder::LineCrossingFinder(LatLon end1, LatLon end2) : LineCrossingFinder(end1, end2, 0.0) {}

LineCrossingFinder::LineCrossingFinder(LatLon end1, LatLon end2, double direction)
    : m_end1(end1),
      m_end2(end2),
      m_projection(MiddleOf(end1, end2)),
      m_line(LineFrameOf(m_projection, end1, end2)),
      m_direction(direction),
      m_directionFromEnds(direction != 0.0) {}

std::optional<LineCrossingFinder> LineCrossingFinder::ThroughPress(const GpsFix& before, const GpsFix& after,
                                                                   double pressUtcMs) {
    if (!before.HasPosition()) return std::nullopt;
    const LocalProjection projection({*before.latitude, *before.longitude});
    PathPoint from, to;
    if (!PathPointsOf(projection, before, after, from, to)) return std::nullopt;
    const double fraction = std::clamp((pressUtcMs - static_cast<double>(before.utcMs)) / 1000.0 / to.seconds, 0.0, 1.0);
    const Vec2 place = PathAt(from, to, fraction);
    const Vec2 velocity = PathVelocityAt(from, to, fraction);
    const double speed = Length(velocity);
    if (speed < kSlowestForACourse) return std::nullopt;
    // Along the line so that the car's way is ahead of it.
    const Vec2 along{-velocity.y / speed, velocity.x / speed};
    const double half = 0.5 * kSetLineLengthMetres;
    return SetByPress(projection.ToDegrees(place - half * along), projection.ToDegrees(place + half * along));
}

void LineCrossingFinder::StartSession(const std::optional<GpsFix>& fixAtStart) {
    if (m_directionFromEnds) return;
    m_direction = 0.0;
    m_awaitingDirection = true;
    if (!fixAtStart || !fixAtStart->HasPosition() || !fixAtStart->speedMs || !fixAtStart->courseDeg) return;
    const Vec2 place = m_projection.ToLocal({*fixAtStart->latitude, *fixAtStart->longitude});
    if (std::fabs(m_line.Ahead(place)) > kAtTheLineMetres || !IsNear(place)) return;
    const double across = Dot(VelocityOf(*fixAtStart->speedMs, *fixAtStart->courseDeg), m_line.Normal());
    if (*fixAtStart->speedMs >= kSlowestForACourse && std::fabs(across) >= kAcrossShareOfSpeed * *fixAtStart->speedMs)
        Decide(across > 0.0 ? 1.0 : -1.0);
}

void LineCrossingFinder::Decide(double direction) {
    m_direction = direction;
    m_awaitingDirection = false;
    m_directionDecided = true;
}

// A session whose start did not give the direction (the press came away from
// the line, or with the car standing) takes it from its first crossing: the
// way the car drives its trial.
std::optional<double> LineCrossingFinder::FirstCrossingOfTheSession(const PathPoint& from, const PathPoint& to) {
    for (double direction : {1.0, -1.0}) {
        m_direction = direction;
        if (const std::optional<double> fraction = CrossingFractionOf(from, to)) {
            Decide(direction);
            return fraction;
        }
    }
    m_direction = 0.0;
    return std::nullopt;
}

std::optional<double> LineCrossingFinder::TakeDirectionDecided() {
    if (!std::exchange(m_directionDecided, false)) return std::nullopt;
    return m_direction;
}

bool LineCrossingFinder::TakeLineMissed() { return std::exchange(m_lineMissed, false); }

std::optional<LineCrossing> LineCrossingFinder::Add(const GpsFix& fix) {
    std::vector<GpsFix> passed;
    m_filter.Add(fix, passed);
    std::optional<LineCrossing> crossing;
    for (const GpsFix& judged : passed) Follow(judged, crossing);
    return crossing;
}

// A gap that no path bridges and across which the car went over the line
// loses the crossing: said, so that a press can take it.
void LineCrossingFinder::Follow(const GpsFix& fix, std::optional<LineCrossing>& crossing) {
    const std::optional<GpsFix> previous = std::exchange(m_previous, fix);
    PathPoint from, to;
    if (!previous ||
        !PathPointsOf(m_projection, *previous, fix, from, to, std::numeric_limits<double>::infinity()))
        return;
    if (m_direction == 0.0 && !m_awaitingDirection) return;
    m_drivenSinceCrossing += 0.5 * (Length(from.velocity) + Length(to.velocity)) * to.seconds;
    if (IsClear(from.position)) m_armed = true;
    if (!m_armed) return;
    const bool bridged = PositionsAgree(from, to) && (to.seconds <= kLongestFixGapSeconds ||
                                                      (to.seconds <= kLongestBridgedGapSeconds && MovesAlike(from, to)));
    if (!bridged) {
        m_lineMissed = CrossesOnTheChord(from, to);
        m_armed = !m_lineMissed;
        return;
    }
    const std::optional<double> fraction = m_awaitingDirection ? FirstCrossingOfTheSession(from, to)
                                                               : CrossingFractionOf(from, to);
    if (!fraction) return;
    m_armed = false;
    m_drivenSinceCrossing = 0.0;
    if (!crossing) crossing = LineCrossing{static_cast<double>(previous->utcMs) + *fraction * to.seconds * 1000.0};
}

// From behind the line to ahead of it the session's way: the path's velocity
// there points across the line that way.
std::optional<double> LineCrossingFinder::CrossingFractionOf(const PathPoint& from, const PathPoint& to) const {
    return CrossingFraction(m_line, m_direction, [&](double f) { return PathAt(from, to, f); });
}

// Before the session's first crossing either way would have been it.
bool LineCrossingFinder::CrossesOnTheChord(const PathPoint& from, const PathPoint& to) const {
    const auto chord = [&](double f) { return (1.0 - f) * from.position + f * to.position; };
    if (!m_awaitingDirection) return CrossingFraction(m_line, m_direction, chord).has_value();
    return CrossingFraction(m_line, 1.0, chord) || CrossingFraction(m_line, -1.0, chord);
}

bool LineCrossingFinder::IsNear(Vec2 position) const {
    return Length(position - m_line.middle) < m_line.halfLength + kClearBeyondMetres;
}

bool LineCrossingFinder::IsClear(Vec2 position) const {
    return m_direction * m_line.Ahead(position) >= kClearAheadMetres || !IsNear(position) ||
           (m_drivenSinceCrossing >= kClearDrivenMetres && std::fabs(m_line.Ahead(position)) >= kClearOffTheLineMetres);
}

}  // namespace lapwatch
