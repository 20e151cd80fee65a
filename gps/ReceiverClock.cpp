#include "gps/ReceiverClock.h"

#include <algorithm>

namespace lapwatch {
namespace {

// A fix whose time is this far from what its arrival says is off the
// timeline: late beyond a busy PC's delays, or early beyond a port's jitter
// (a transport cannot bring it early); far below the whole seconds by which
// a receiver's time steps.
constexpr int64_t kLatestMs = 300;
constexpr int64_t kEarliestMs = 50;
// So many fixes in a row off the timeline, their times agreeing with their
// arrivals this closely, are a step; a stalled PC's late sentences, which
// come together, differ by their interval.
constexpr size_t kStepFixes = 3;
constexpr int64_t kStepAgreementMs = 30;
constexpr size_t kMostHeld = 64;
// Transport delays only add to the offset, so a low one of the recent fixes'
// is the truest: not the lowest, which a single early time would set;
// recent, so that the PC's clock drifting does not count.
constexpr size_t kRecentOffsets = 64;
constexpr size_t kOffsetRankDivisor = 16;

int64_t ReceiverOffsetOf(const ArrivedFix& arrived) { return arrived.arrivalTick - arrived.fix.utcMs; }

}  // namespace

void ReceiverClock::Add(const GpsFix& fix, int64_t arrivalTick, std::vector<ArrivedFix>& passed) {
    const ArrivedFix arrived{fix, arrivalTick};
    if (HasTimeline() && LatenessOf(arrived) >= -kEarliestMs && LatenessOf(arrived) <= kLatestMs) {
        PassLateHeld(arrived, passed);
        if (Pass(arrived, passed)) NoteOffset(arrived.arrivalTick - (arrived.fix.utcMs + m_shiftMs));
        return;
    }
    m_held.push_back(arrived);
    if (m_held.size() > kMostHeld) m_held.pop_front();
    if (LastHeldAgree()) StartTimeline(passed);
}

int64_t ReceiverClock::LatenessOf(const ArrivedFix& arrived) const {
    return ReceiverOffsetOf(arrived) - m_shiftMs - m_offsetMs;
}

// A fix that came late has its time right; one whose time is ahead of its
// arrival, or behind the fixes around it, is wrong.
void ReceiverClock::PassLateHeld(const ArrivedFix& onTime, std::vector<ArrivedFix>& passed) {
    for (const ArrivedFix& held : m_held)
        if (LatenessOf(held) > 0 && held.fix.utcMs < onTime.fix.utcMs) Pass(held, passed);
    m_held.clear();
}

bool ReceiverClock::LastHeldAgree() const {
    if (m_held.size() < kStepFixes) return false;
    const auto last = m_held.end() - kStepFixes;
    const auto [lowest, highest] = std::minmax_element(
        last, m_held.end(), [](const ArrivedFix& a, const ArrivedFix& b) { return ReceiverOffsetOf(a) < ReceiverOffsetOf(b); });
    return ReceiverOffsetOf(*highest) - ReceiverOffsetOf(*lowest) <= kStepAgreementMs;
}

// The first timeline is the receiver's time; after a step, the timeline goes
// on where the fixes' arrivals put it.
void ReceiverClock::StartTimeline(std::vector<ArrivedFix>& passed) {
    const auto agreeing = m_held.end() - kStepFixes;
    int64_t lowest = ReceiverOffsetOf(*agreeing);
    for (auto held = agreeing; held != m_held.end(); ++held) lowest = std::min(lowest, ReceiverOffsetOf(*held));
    if (HasTimeline()) m_shiftMs = lowest - m_offsetMs;
    for (auto held = agreeing; held != m_held.end(); ++held)
        if (Pass(*held, passed)) NoteOffset(held->arrivalTick - (held->fix.utcMs + m_shiftMs));
    m_held.clear();
}

// False for a fix whose time does not follow the last one's on the timeline.
bool ReceiverClock::Pass(ArrivedFix arrived, std::vector<ArrivedFix>& passed) {
    arrived.fix.utcMs += m_shiftMs;
    if (m_lastPassedMs && arrived.fix.utcMs <= *m_lastPassedMs) return false;
    m_lastPassedMs = arrived.fix.utcMs;
    passed.push_back(arrived);
    return true;
}

void ReceiverClock::NoteOffset(int64_t offsetMs) {
    m_recentOffsets.push_back(offsetMs);
    if (m_recentOffsets.size() > kRecentOffsets) m_recentOffsets.pop_front();
    std::vector<int64_t> sorted(m_recentOffsets.begin(), m_recentOffsets.end());
    const size_t rank = std::min(sorted.size() - 1, std::max<size_t>(1, sorted.size() / kOffsetRankDivisor));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank), sorted.end());
    m_offsetMs = sorted[rank];
}

}  // namespace lapwatch
