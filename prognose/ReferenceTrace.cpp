#include "prognose/ReferenceTrace.h"

#include <algorithm>

namespace lapwatch {
namespace {

// Steps towards the nearest point of a piece of the path: it is nearly
// straight between two fixes, so a few take it to far below a millimetre.
constexpr int kNearestSteps = 6;

double ChordFraction(Vec2 from, Vec2 to, Vec2 position) {
    const Vec2 chord = to - from;
    const double squared = Dot(chord, chord);
    return squared > 0.0 ? std::clamp(Dot(position - from, chord) / squared, 0.0, 1.0) : 0.0;
}

}  // namespace

std::optional<Vec2> VelocityOfFix(const GpsFix& fix) {
    if (!fix.speedMs || !fix.courseDeg) return std::nullopt;
    return VelocityOf(*fix.speedMs, *fix.courseDeg);
}

void ReferenceTrace::Add(double seconds, Vec2 position, std::optional<Vec2> velocity) {
    if (!m_points.empty() && seconds <= m_points.back().path.seconds) return;
    TracePoint point;
    point.path = {seconds, position, velocity.value_or(Vec2{})};
    point.hasVelocity = velocity.has_value();
    point.distance = m_points.empty() ? 0.0 : m_points.back().distance + Length(position - m_points.back().path.position);
    m_points.push_back(point);
}

double ReferenceTrace::DistanceAtLapStart() const {
    if (m_points.size() < 2 || m_points[0].path.seconds >= 0.0) return 0.0;
    const TracePoint& before = m_points[0];
    const TracePoint& after = m_points[1];
    const double share = -before.path.seconds / (after.path.seconds - before.path.seconds);
    return before.distance + share * (after.distance - before.distance);
}

// Fixes without velocity, or too far apart to be one stretch of the drive,
// are joined by a straight path at constant speed.
void ReferenceTrace::PathOf(size_t index, PathPoint& from, PathPoint& to) const {
    const TracePoint& before = m_points[index];
    const TracePoint& after = m_points[index + 1];
    from = before.path;
    to = after.path;
    const double span = to.seconds - from.seconds;
    if (!before.hasVelocity || !after.hasVelocity || span > kLongestFixGapSeconds)
        from.velocity = to.velocity = (1.0 / span) * (to.position - from.position);
}

TracePlace ReferenceTrace::PlaceOnPath(size_t index, Vec2 position, double startFraction) const {
    PathPoint from, to;
    PathOf(index, from, to);
    const double span = to.seconds - from.seconds;
    double fraction = startFraction;
    for (int step = 0; step < kNearestSteps; ++step) {
        const Vec2 tangent = span * PathVelocityAt(from, to, fraction);
        const double squared = Dot(tangent, tangent);
        if (squared <= 0.0) break;
        fraction = std::clamp(fraction + Dot(position - PathAt(from, to, fraction), tangent) / squared, 0.0, 1.0);
    }
    const TracePoint& before = m_points[index];
    const TracePoint& after = m_points[index + 1];
    TracePlace place;
    place.index = index;
    place.fraction = fraction;
    place.seconds = from.seconds + fraction * span;
    place.distance = before.distance + fraction * (after.distance - before.distance);
    // The fixes' own speeds: the path's slope between two noisy positions
    // taken a tenth of a second apart says little.
    place.speed = (1.0 - fraction) * Length(from.velocity) + fraction * Length(to.velocity);
    place.offMetres = Length(position - PathAt(from, to, fraction));
    return place;
}

std::optional<TracePlace> ReferenceTrace::NearestWithin(Vec2 position, double fromDistance, double toDistance) const {
    if (!CanMatch()) return std::nullopt;
    const auto firstAfter = std::lower_bound(m_points.begin(), m_points.end(), fromDistance,
                                             [](const TracePoint& point, double distance) { return point.distance < distance; });
    const size_t last = m_points.size() - 2;
    const size_t first = std::min<size_t>(std::max<ptrdiff_t>(firstAfter - m_points.begin() - 1, 0), last);
    // The nearest chord first, then the pieces of the path around it: in a tight
    // bend the nearest point of the path can lie on the chord's neighbour.
    size_t nearest = first;
    double nearestSquared = -1.0;
    for (size_t index = first; index <= last && (index == first || m_points[index].distance <= toDistance); ++index) {
        const Vec2 from = m_points[index].path.position, to = m_points[index + 1].path.position;
        const Vec2 offset = position - (from + ChordFraction(from, to, position) * (to - from));
        const double squared = Dot(offset, offset);
        if (nearestSquared < 0.0 || squared < nearestSquared) {
            nearestSquared = squared;
            nearest = index;
        }
    }
    std::optional<TracePlace> best;
    for (size_t index = nearest > 0 ? nearest - 1 : 0; index <= std::min(nearest + 1, last); ++index) {
        const Vec2 from = m_points[index].path.position, to = m_points[index + 1].path.position;
        const TracePlace place = PlaceOnPath(index, position, ChordFraction(from, to, position));
        if (!best || place.offMetres < best->offMetres) best = place;
    }
    return best;
}

}  // namespace lapwatch
