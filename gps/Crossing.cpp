#include "gps/Crossing.h"

#include <algorithm>

namespace lapwatch {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kSemiMajorAxis = 6378137.0;            // WGS84
constexpr double kEccentricitySquared = 6.69437999014e-3;  // WGS84
// Below this the course over ground says nothing about the car's heading.
constexpr double kSlowestForACourse = 1.0;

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

bool PathPointsOf(const LocalProjection& projection, const GpsFix& before, const GpsFix& after, PathPoint& from,
                  PathPoint& to) {
    if (!before.HasPosition() || !after.HasPosition()) return false;
    const double span = static_cast<double>(after.utcMs - before.utcMs) / 1000.0;
    if (span <= 0.0 || span > kLongestFixGapSeconds) return false;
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
      m_direction(direction) {}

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

std::optional<double> LineCrossingFinder::CrossingFractionOf(const PathPoint& from, const PathPoint& to,
                                                              double direction) const {
    return CrossingFraction(m_line, direction, [&](double fraction) { return PathAt(from, to, fraction); });
}

std::optional<LineCrossing> LineCrossingFinder::Add(const GpsFix& fix) {
    std::optional<GpsFix> previous = std::move(m_previous);
    m_previous = fix;
    PathPoint from, to;
    if (!previous || !PathPointsOf(m_projection, *previous, fix, from, to)) return std::nullopt;
    for (double direction : {1.0, -1.0}) {
        if (m_direction != 0.0 && direction != m_direction) continue;
        if (const std::optional<double> fraction = CrossingFractionOf(from, to, direction)) {
            m_direction = direction;
            return LineCrossing{static_cast<double>(previous->utcMs) + *fraction * to.seconds * 1000.0};
        }
    }
    return std::nullopt;
}

}  // namespace lapwatch
