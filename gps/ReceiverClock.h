#pragma once
// The receiver's time against the stopwatch's clock. A receiver's time may
// step (after a cold start it changes from GPS time to UTC, 18 s back) or a
// single sentence may carry a wrong time; the fixes handed on keep one
// continuous timeline, so that the time between two of them is the time that
// passed, and the offset to the stopwatch's clock holds across a step.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "gps/Nmea.h"

namespace lapwatch {

struct ArrivedFix {
    GpsFix fix;
    int64_t arrivalTick;  // the stopwatch's clock when it came
};

class ReceiverClock {
public:
    // Appends the fixes that go on now, their times on the timeline: this one
    // when its time agrees with its arrival; one held back before it that was
    // merely late; the fixes after a step once enough of them agree. A fix
    // whose time agrees with nothing is dropped.
    void Add(const GpsFix& fix, int64_t arrivalTick, std::vector<ArrivedFix>& passed);
    // The stopwatch's clock minus the timeline, in milliseconds.
    int64_t OffsetMs() const { return m_offsetMs; }

private:
    bool HasTimeline() const { return !m_recentOffsets.empty(); }
    int64_t LatenessOf(const ArrivedFix& arrived) const;
    void PassLateHeld(const ArrivedFix& onTime, std::vector<ArrivedFix>& passed);
    bool LastHeldAgree() const;
    void StartTimeline(std::vector<ArrivedFix>& passed);
    bool Pass(ArrivedFix arrived, std::vector<ArrivedFix>& passed);
    void NoteOffset(int64_t offsetMs);

    std::deque<int64_t> m_recentOffsets;  // arrival tick minus timeline, of the recent fixes on time
    int64_t m_offsetMs = 0;
    int64_t m_shiftMs = 0;          // from the receiver's time to the timeline
    std::deque<ArrivedFix> m_held;  // off the timeline, in the order they came
    std::optional<int64_t> m_lastPassedMs;
};

}  // namespace lapwatch
