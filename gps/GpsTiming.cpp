#include "gps/GpsTiming.h"

#include <algorithm>
#include <cmath>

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
    if (!m_finder || !m_finder->IsWaiting()) m_crossingsKnownUntilTick = arrivalTick;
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
    if (m_finder || !HasFix(pressTick)) return false;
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

// A port gone says the most; a line just missed or set is news; a rate needs two fixes.
GpsState GpsTiming::StateAt(int64_t nowTick, int port) const {
    if (!m_portPresent) return {GpsStateKind::PortMissing, port};
    if (m_lineMissedTick && nowTick - *m_lineMissedTick < kLineMissedShownMs) return {GpsStateKind::LineMissed, 0};
    if (m_lineSetTick && nowTick - *m_lineSetTick < kLineSetShownMs) return {GpsStateKind::LineSet, 0};
    if (!m_lastPositionTick || nowTick - *m_lastPositionTick > kNoFixAfterMs || RateHz() == 0) return {};
    return {GpsStateKind::Rate, RateHz()};
}

}  // namespace lapwatch
