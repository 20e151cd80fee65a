#pragma once
// The receiver's sentences as they arrive, stamped with the stopwatch's clock:
// fixes, GPS time put on the stopwatch's clock, the line's crossings, and the
// line a press sets.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "gps/Crossing.h"
#include "gps/GpsSettings.h"
#include "gps/GpsState.h"
#include "gps/Nmea.h"

namespace lapwatch {

// How late the fix that decides on a crossing may come after its due time:
// transport, and a receiver that sends its sentences late in the interval.
constexpr int64_t kCrossingDecisionMarginMs = 500;

struct GpsCrossing {
    int64_t utcMs;  // GPS time, rounded to the millisecond
    int64_t tick;   // the same instant on the stopwatch's clock
};

class GpsTiming {
public:
    explicit GpsTiming(const std::optional<TimingLineEnds>& line);

    // One sentence, stamped with the stopwatch's clock at its arrival;
    // appends the crossings the fix it completes has made.
    void Add(std::string_view sentence, int64_t arrivalTick, std::vector<GpsCrossing>& crossings);
    // A press while there is no line: the line goes through the car's place
    // at the press once the fix after it has come. False without a recent fix,
    // and while an earlier press waits for that fix: the first press sets it.
    bool SetLineAtPress(int64_t pressTick);
    // The line a press has set, once.
    std::optional<TimingLineEnds> TakeLineSetByPress();
    // A line that a press set earlier, in the direction of the car at that press.
    void UseLineSetByPress(const TimingLineEnds& line);

    bool HasLine() const { return m_finder.has_value(); }
    // The last fix has a position and came within the last two seconds of the clock.
    bool HasFix(int64_t nowTick) const;
    // Fixes a second, from the recent ones; 0 before there are two.
    int RateHz() const;
    // The window's side tells whether the receiver's port is there.
    void SetPortPresent(bool present) { m_portPresent = present; }
    // What the caption says of the receiver now.
    GpsState StateAt(int64_t nowTick, int port) const;
    // The stopwatch's tick up to which Add has reported every crossing: one
    // after the last fix is found with the next.
    int64_t CrossingsKnownUntilTick() const;
    // The receiver is healthy, the line set, and the car so close to it that
    // a crossing may be decided within the next fix interval and a margin.
    bool IsNearLine(int64_t tick) const;
    int64_t TickOf(int64_t utcMs) const { return utcMs + m_offsetMs; }
    int64_t UtcOf(int64_t tick) const { return tick - m_offsetMs; }
    // The fixes the last sentence completed.
    const std::vector<GpsFix>& NewFixes() const { return m_newFixes; }
    const NmeaCounts& Counts() const { return m_reader.Counts(); }

private:
    void AddFix(const GpsFix& fix, int64_t arrivalTick, std::vector<GpsCrossing>& crossings);
    void NoteInterval(const GpsFix& fix);
    void UpdateOffset(const GpsFix& fix, int64_t arrivalTick);
    void SetLineIfPressPassed(const GpsFix& fix, int64_t arrivalTick);

    GpsFixReader m_reader;
    std::vector<GpsFix> m_newFixes;
    std::optional<LineCrossingFinder> m_finder;
    std::deque<int64_t> m_recentOffsets;  // arrival tick minus GPS time, of the recent fixes
    int64_t m_offsetMs = 0;
    std::optional<GpsFix> m_lastFix;
    int64_t m_lastFixTick = 0;
    std::optional<int64_t> m_lastPositionTick;
    std::deque<int64_t> m_recentIntervals;  // between the recent fixes, GPS time
    bool m_portPresent = true;
    std::optional<int64_t> m_lineSetTick;
    std::optional<double> m_pressUtcMs;
    std::optional<TimingLineEnds> m_lineSetByPress;
};

}  // namespace lapwatch
