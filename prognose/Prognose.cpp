#include "prognose/Prognose.h"

#include <cmath>

#include "trial/Segments.h"

namespace lapwatch {
namespace {

// Fixes this close in time follow each other whatever the car does.
constexpr double kFixRhythmMs = kLongestFixGapSeconds * 1000.0;
// After a longer gap the car has gone at least this share of the way its
// speed before the gap takes it.
constexpr double kLeastShareOfWay = 0.5;

// The same fix again, or the next.
bool FollowsInRhythm(const GpsFix& before, const GpsFix& fix) {
    return fix.utcMs >= before.utcMs && static_cast<double>(fix.utcMs - before.utcMs) <= kFixRhythmMs;
}

}  // namespace

bool IsSetLap(int segment) { return SetLapIndexOf(segment).has_value(); }

const ReferenceTrace* Prognose::TraceOf(int setLapSegment) const {
    const std::optional<int> index = SetLapIndexOf(setLapSegment);
    return index ? &m_traces[*index] : nullptr;
}

ReferenceTrace* Prognose::RecordingTrace() {
    const std::optional<int> index = SetLapIndexOf(m_segment);
    return index ? &m_traces[*index] : nullptr;
}

const char* Prognose::LapName() const {
    const ConfirmationLapInfo* lap = ConfirmationLapOf(m_segment);
    return lap && m_lapDelta ? lap->name : nullptr;
}

std::optional<Vec2> Prognose::PlaceOf(const GpsFix& fix) {
    if (!fix.HasPosition()) return std::nullopt;
    const LatLon degrees{*fix.latitude, *fix.longitude};
    if (!m_projection) m_projection.emplace(degrees);
    return m_projection->ToLocal(degrees);
}

// A fix's time lies where the fixes before it put it: just after the last one
// taken, or after a gap as far on as the car went meanwhile. A fix that does
// not is taken once the fix after it follows it (the receiver's time moved on
// for good); alone, it is a receiver's time that jumped, whose delta would
// show the jump.
bool Prognose::IsOnTime(const GpsFix& fix) {
    const bool onTime = FollowsLastFix(fix) || (m_farFix && FollowsInRhythm(*m_farFix, fix));
    if (onTime)
        m_farFix.reset();
    else
        m_farFix = fix;
    return onTime;
}

bool Prognose::FollowsLastFix(const GpsFix& fix) {
    if (!m_lastFix || FollowsInRhythm(*m_lastFix, fix)) return true;
    const std::optional<Vec2> before = PlaceOf(*m_lastFix), place = PlaceOf(fix);
    if (fix.utcMs <= m_lastFix->utcMs || !before || !place || !m_lastFix->speedMs) return false;
    const double gapSeconds = static_cast<double>(fix.utcMs - m_lastFix->utcMs) / 1000.0;
    return Length(*place - *before) >= kLeastShareOfWay * *m_lastFix->speedMs * gapSeconds;
}

void Prognose::LapStarted(int segment, double startUtcMs) {
    m_segment = segment;
    m_lapStartUtcMs = startUtcMs;
    m_lapDelta.reset();
    m_delta.reset();
    m_metresIntoLap = 0.0;
    // A fix far from the lap's start says nothing of where the lap's fixes lie.
    if (m_lastFix && std::fabs(static_cast<double>(m_lastFix->utcMs) - startUtcMs) > kFixRhythmMs) m_lastFix.reset();
    if (ReferenceTrace* trace = RecordingTrace()) {
        *trace = ReferenceTrace();
        // The fix before the line, so that the trace covers the line itself.
        if (m_lastFix) Take(*m_lastFix);
    }
    const ConfirmationLapInfo* lap = ConfirmationLapOf(segment);
    const ReferenceTrace* reference = lap ? TraceOf(lap->setLapSegment) : nullptr;
    m_reference = reference && reference->CanMatch() ? reference : nullptr;
    if (m_reference) m_lapDelta.emplace(*m_reference);
}

void Prognose::Add(const GpsFix& fix) {
    if (IsOnTime(fix)) Take(fix);
}

void Prognose::Take(const GpsFix& fix) {
    m_lastFix = fix;
    const std::optional<Vec2> place = PlaceOf(fix);
    const double secondsIntoLap = (static_cast<double>(fix.utcMs) - m_lapStartUtcMs) / 1000.0;
    if (ReferenceTrace* trace = RecordingTrace(); trace && place && secondsIntoLap > -kLongestFixGapSeconds)
        trace->Add(secondsIntoLap, *place, VelocityOfFix(fix));
    if (!m_lapDelta) return;
    m_delta = place && secondsIntoLap >= 0.0 ? m_lapDelta->Add(secondsIntoLap, *place, fix.speedMs) : std::nullopt;
    if (m_delta) m_metresIntoLap = m_lapDelta->MatchedDistance() - m_reference->DistanceAtLapStart();
}

}  // namespace lapwatch
