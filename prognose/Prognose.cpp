#include "prognose/Prognose.h"

#include "engine/Segments.h"

namespace lapwatch {
namespace {

constexpr int kSetLapSegments[] = {2, 7};

std::optional<size_t> TraceIndexOf(int setLapSegment) {
    for (size_t index = 0; index < std::size(kSetLapSegments); ++index)
        if (kSetLapSegments[index] == setLapSegment) return index;
    return std::nullopt;
}

}  // namespace

bool IsSetLap(int segment) { return TraceIndexOf(segment).has_value(); }

const ReferenceTrace* Prognose::TraceOf(int setLapSegment) const {
    const std::optional<size_t> index = TraceIndexOf(setLapSegment);
    return index ? &m_traces[*index] : nullptr;
}

ReferenceTrace* Prognose::RecordingTrace() {
    const std::optional<size_t> index = TraceIndexOf(m_segment);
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

void Prognose::LapStarted(int segment, double startUtcMs) {
    m_segment = segment;
    m_lapStartUtcMs = startUtcMs;
    m_lapDelta.reset();
    m_delta.reset();
    m_metresIntoLap = 0.0;
    if (ReferenceTrace* trace = RecordingTrace()) {
        *trace = ReferenceTrace();
        // The fix before the line, so that the trace covers the line itself.
        if (m_lastFix) Add(*m_lastFix);
    }
    const ConfirmationLapInfo* lap = ConfirmationLapOf(segment);
    const ReferenceTrace* reference = lap ? TraceOf(lap->setLapSegment) : nullptr;
    m_reference = reference && reference->CanMatch() ? reference : nullptr;
    if (m_reference) m_lapDelta.emplace(*m_reference);
}

void Prognose::Add(const GpsFix& fix) {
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
