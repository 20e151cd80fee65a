#include "gps/GpsTiming.h"

#include <algorithm>
#include <cmath>

namespace lapwatch {
namespace {

// Transport delays only add to the offset, so the smallest of the recent
// fixes' is the truest; recent, so that the PC's clock drifting does not count.
constexpr size_t kRecentOffsets = 64;
constexpr int64_t kFixFreshMs = 2000;

}  // namespace

GpsTiming::GpsTiming(const std::optional<TimingLineEnds>& line) {
    if (line) m_finder.emplace(line->end1, line->end2);
}

void GpsTiming::Add(std::string_view sentence, int64_t arrivalTick, std::vector<GpsCrossing>& crossings) {
    m_newFixes.clear();
    m_reader.Add(sentence, m_newFixes);
    for (const GpsFix& fix : m_newFixes) AddFix(fix, arrivalTick, crossings);
}

void GpsTiming::AddFix(const GpsFix& fix, int64_t arrivalTick, std::vector<GpsCrossing>& crossings) {
    if (m_lastFix && fix.utcMs > m_lastFix->utcMs) m_intervalMs = static_cast<int>(fix.utcMs - m_lastFix->utcMs);
    UpdateOffset(fix, arrivalTick);
    SetLineIfPressPassed(fix);
    m_lastFix = fix;
    m_lastFixTick = arrivalTick;
    if (!m_finder) return;
    if (const std::optional<LineCrossing> crossing = m_finder->Add(fix)) {
        const int64_t utcMs = std::llround(crossing->utcMs);
        crossings.push_back({utcMs, TickOf(utcMs)});
    }
}

void GpsTiming::UpdateOffset(const GpsFix& fix, int64_t arrivalTick) {
    m_recentOffsets.push_back(arrivalTick - fix.utcMs);
    if (m_recentOffsets.size() > kRecentOffsets) m_recentOffsets.pop_front();
    m_offsetMs = *std::min_element(m_recentOffsets.begin(), m_recentOffsets.end());
}

bool GpsTiming::SetLineAtPress(int64_t pressTick) {
    if (m_finder || !HasFix(pressTick)) return false;
    m_pressUtcMs = static_cast<double>(pressTick - m_offsetMs);
    return true;
}

void GpsTiming::SetLineIfPressPassed(const GpsFix& fix) {
    if (!m_pressUtcMs || static_cast<double>(fix.utcMs) < *m_pressUtcMs) return;
    const double pressUtcMs = *m_pressUtcMs;
    m_pressUtcMs.reset();
    if (!m_lastFix) return;
    m_finder = LineCrossingFinder::ThroughPress(*m_lastFix, fix, pressUtcMs);
    if (m_finder) m_lineSetByPress = TimingLineEnds{m_finder->End1(), m_finder->End2()};
}

std::optional<TimingLineEnds> GpsTiming::TakeLineSetByPress() {
    std::optional<TimingLineEnds> line = m_lineSetByPress;
    m_lineSetByPress.reset();
    return line;
}

bool GpsTiming::HasFix(int64_t nowTick) const {
    return m_lastFix && m_lastFix->HasPosition() && nowTick - m_lastFixTick <= kFixFreshMs;
}

int GpsTiming::RateHz() const { return m_intervalMs > 0 ? static_cast<int>(std::lround(1000.0 / m_intervalMs)) : 0; }

}  // namespace lapwatch
