/*
 * Holds back at most one doubtful fix and judges it against its successor, using the path geometry
 * of the timing line.
 */
#include "gps/FixFilter.h"

#include "gps/Crossing.h"

namespace lapwatch {

bool FixesAgree(const GpsFix& before, const GpsFix& after) {
    if (!before.HasPosition()) return true;
    PathPoint from, to;
    const LocalProjection projection({*before.latitude, *before.longitude});
    return !PathPointsOf(projection, before, after, from, to, kLongestBridgedGapSeconds) || PositionsAgree(from, to);
}

void FixFilter::Add(const GpsFix& fix, std::vector<GpsFix>& passed) {
    if (!fix.HasPosition()) return;
    if (m_waiting && FixesAgree(*m_waiting, fix)) Pass(*m_waiting, passed);
    m_waiting.reset();
    // Pass above may just have moved m_lastPassed to the released fix; then this one is measured
    // against that, and both go out, oldest first.
    if (!m_lastPassed || FixesAgree(*m_lastPassed, fix))
        Pass(fix, passed);
    else
        m_waiting = fix;
}

void FixFilter::Pass(const GpsFix& fix, std::vector<GpsFix>& passed) {
    m_lastPassed = fix;
    passed.push_back(fix);
}

}  // namespace lapwatch
