#include "gps/GpsTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lapwatch {
namespace {

constexpr int64_t kFixFreshMs = 2000;
// A fix the receiver skips doubles one interval: the shortest of the recent
// ones is its rate.
constexpr size_t kRecentIntervals = 10;
// A fix or two lost is no news for the caption; a receiver without a position
// for longer is.
constexpr int64_t kNoFixAfterMs = 3000;
constexpr int64_t kLineSetShownMs = 5000;
constexpr int64_t kLineMissedShownMs = 8000;
// A fix without a speed: the car may be as fast as any.
constexpr double kFastestCarMs = 100.0;
// A fix's position may be this far off the car's.
constexpr double kPositionNoiseMetres = 10.0;

double DistanceToLine(const LineCrossingFinder& finder, const GpsFix& fix) {
    const LocalProjection projection(finder.End1());
    const LineFrame line = LineFrameOf(projection, finder.End1(), finder.End2());
    const Vec2 place = projection.ToLocal({*fix.latitude, *fix.longitude});
    const double along = std::clamp(line.Along(place), -line.halfLength, line.halfLength);
    return Length(place - (line.middle + along * line.along));
}

}  // namespace

GpsTiming::GpsTiming(const std::optional<TimingLineEnds>& line, std::function<int64_t()> pcUtcMs)
    : m_reader(std::move(pcUtcMs)) {
    if (line) m_finder.emplace(line->end1, line->end2);
}

void GpsTiming::Add(std::string_view sentence, int64_t arrivalTick, std::vector<GpsCrossing>& crossings) {
    std::vector<GpsFix> read;
    m_reader.Add(sentence, read);
    std::vector<ArrivedFix> passed;
    for (const GpsFix& fix : read) m_clock.Add(fix, arrivalTick, passed);
    m_newFixes.clear();
    for (const ArrivedFix& arrived : passed) {
        m_newFixes.push_back(arrived.fix);
        AddFix(arrived.fix, arrived.arrivalTick, crossings);
    }
}

void GpsTiming::AddFix(const GpsFix& fix, int64_t arrivalTick, std::vector<GpsCrossing>& crossings) {
    NoteInterval(fix);
    SetLineIfPressPassed(fix, arrivalTick);
    m_lastFix = fix;
    m_lastFixTick = arrivalTick;
    if (fix.HasPosition()) m_lastPositionTick = arrivalTick;
    if (m_finder) FindCrossing(fix, arrivalTick, crossings);
    if (!m_finder || !m_finder->IsWaiting()) m_crossingsKnownUntilUtcMs = fix.utcMs;
}

void GpsTiming::FindCrossing(const GpsFix& fix, int64_t arrivalTick, std::vector<GpsCrossing>& crossings) {
    if (const std::optional<LineCrossing> crossing = m_finder->Add(fix)) {
        const int64_t utcMs = std::llround(crossing->utcMs);
        crossings.push_back({utcMs, TickOf(utcMs)});
    }
    if (!m_finder->TakeLineMissed()) return;
    m_lineMissedTick = arrivalTick;
    m_lineMissedNews = true;
}

void GpsTiming::NoteInterval(const GpsFix& fix) {
    if (!m_lastFix || fix.utcMs <= m_lastFix->utcMs) return;
    m_recentIntervals.push_back(fix.utcMs - m_lastFix->utcMs);
    if (m_recentIntervals.size() > kRecentIntervals) m_recentIntervals.pop_front();
}

bool GpsTiming::SetLineAtPress(int64_t pressTick) {
    if (m_finder || m_pressUtcMs || !HasFix(pressTick)) return false;
    m_pressUtcMs = static_cast<double>(UtcOf(pressTick));
    return true;
}

void GpsTiming::SetLineIfPressPassed(const GpsFix& fix, int64_t arrivalTick) {
    if (!m_pressUtcMs || static_cast<double>(fix.utcMs) < *m_pressUtcMs) return;
    const double pressUtcMs = *m_pressUtcMs;
    m_pressUtcMs.reset();
    if (!m_lastFix) return;
    m_finder = LineCrossingFinder::ThroughPress(*m_lastFix, fix, pressUtcMs);
    if (!m_finder) return;
    m_lineSetByPress = TimingLineEnds{m_finder->End1(), m_finder->End2()};
    m_lineSetTick = arrivalTick;
}

void GpsTiming::StartSession(int64_t pressTick) {
    if (m_finder) m_finder->StartSession(HasFix(pressTick) ? m_lastFix : std::nullopt);
}

std::optional<TimingLineEnds> GpsTiming::TakeDirectedLine() {
    const std::optional<double> direction = m_finder ? m_finder->TakeDirectionDecided() : std::nullopt;
    if (!direction) return std::nullopt;
    const LatLon end1 = m_finder->End1(), end2 = m_finder->End2();
    return *direction > 0.0 ? TimingLineEnds{end1, end2} : TimingLineEnds{end2, end1};
}

void GpsTiming::UseLineSetByPress(const TimingLineEnds& line) {
    m_finder = LineCrossingFinder::SetByPress(line.end1, line.end2);
}

std::optional<TimingLineEnds> GpsTiming::TakeLineSetByPress() {
    std::optional<TimingLineEnds> line = m_lineSetByPress;
    m_lineSetByPress.reset();
    return line;
}

bool GpsTiming::HasFix(int64_t nowTick) const {
    return m_lastFix && m_lastFix->HasPosition() && nowTick - m_lastFixTick <= kFixFreshMs;
}

// Whole fixes a second: receivers run at 1, 2, 5, 10, 20 or 25 Hz, whose
// intervals in GPS time are exact.
int GpsTiming::RateHz() const {
    if (m_recentIntervals.empty()) return 0;
    const int64_t shortest = *std::min_element(m_recentIntervals.begin(), m_recentIntervals.end());
    return std::max(1, static_cast<int>(std::lround(1000.0 / static_cast<double>(shortest))));
}

bool GpsTiming::IsPortGone() const {
    return m_link.port == GpsLinkStatus::Missing || m_link.port == GpsLinkStatus::Taken;
}

// The fix that would end a bridged gap may still come this much later.
bool GpsTiming::IsLost(int64_t nowTick) const {
    constexpr int64_t kLostAfterMs = static_cast<int64_t>(kLongestFixGapSeconds * 1000) + kCrossingDecisionMarginMs;
    return IsPortGone() || m_link.silent || !m_lastPositionTick || nowTick - *m_lastPositionTick > kLostAfterMs;
}

// What the port does says the most: a port gone, silent or at a wrong rate
// gives no fix; a line just missed or set is news; a rate needs two fixes; a
// receiver with fixes and no line waits for a press to set it.
GpsState GpsTiming::StateAt(int64_t nowTick, int port) const {
    if (m_link.port == GpsLinkStatus::Opening) return {GpsStateKind::Opening, port};
    if (m_link.port == GpsLinkStatus::Missing) return {GpsStateKind::PortMissing, port};
    if (m_link.port == GpsLinkStatus::Taken) return {GpsStateKind::PortTaken, port};
    if (m_link.silent) return {GpsStateKind::Silent, port};
    if (m_link.notNmea) return {GpsStateKind::NotNmea, 0};
    if (m_lineMissedTick && nowTick - *m_lineMissedTick < kLineMissedShownMs) return {GpsStateKind::LineMissed, 0};
    if (m_lineSetTick && nowTick - *m_lineSetTick < kLineSetShownMs) return {GpsStateKind::LineSet, 0};
    if (!m_lastPositionTick || nowTick - *m_lastPositionTick > kNoFixAfterMs || RateHz() == 0) return {};
    if (!m_finder) return {GpsStateKind::NoLine, 0};
    return RateState();
}

GpsState GpsTiming::RateState() const {
    GpsState state{GpsStateKind::Rate, RateHz()};
    state.foundBaud = m_link.foundBaud;
    state.setup = m_link.setup;
    state.maker = m_link.maker;
    return state;
}

// A crossing lies between two fixes: up to the instant of the last fix that
// was judged, Add has found them all.
int64_t GpsTiming::CrossingsKnownUntilTick() const {
    return m_crossingsKnownUntilUtcMs ? TickOf(*m_crossingsKnownUntilUtcMs) : std::numeric_limits<int64_t>::min();
}

// A receiver whose next fix is overdue is lost for the decision; the car may
// reach the line from its last fix in the time until the next one is due.
bool GpsTiming::IsNearLine(int64_t tick) const {
    if (IsPortGone() || !m_finder || !HasFix(tick) || RateHz() == 0) return false;
    const int64_t intervalMs = 1000 / RateHz();
    const int64_t sinceFixMs = tick - TickOf(m_lastFix->utcMs);
    if (sinceFixMs > intervalMs + kCrossingDecisionMarginMs) return false;
    const double reachMs = static_cast<double>(sinceFixMs + intervalMs + kCrossingDecisionMarginMs);
    const double reach = m_lastFix->speedMs.value_or(kFastestCarMs) * reachMs / 1000.0 + kPositionNoiseMetres;
    return DistanceToLine(*m_finder, *m_lastFix) <= reach;
}

}  // namespace lapwatch
