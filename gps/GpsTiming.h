#pragma once
// The receiver's sentences as they arrive, stamped with the stopwatch's clock:
// fixes, GPS time put on the stopwatch's clock, the line's crossings, and the
// line a press sets.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "gps/Crossing.h"
#include "gps/GpsSettings.h"
#include "gps/GpsState.h"
#include "gps/Nmea.h"
#include "gps/ReceiverClock.h"
#include "gps/ReceiverLink.h"

namespace lapwatch {

// How late the fix that decides on a crossing may come after its due time:
// transport, and a receiver that sends its sentences late in the interval.
constexpr int64_t kCrossingDecisionMarginMs = 500;

struct GpsCrossing {
    int64_t utcMs;  // GPS time on the receiver's continuous timeline, rounded to the millisecond
    int64_t tick;   // the same instant on the stopwatch's clock
};

class GpsTiming {
public:
    // pcUtcMs, the PC's UTC clock, dates the fixes of a receiver without RMC.
    explicit GpsTiming(const std::optional<TimingLineEnds>& line, std::function<int64_t()> pcUtcMs = {});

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

    // The press that starts a session: the line takes its direction from the
    // car's course then, or soon after.
    void StartSession(int64_t pressTick);
    // The line as its direction was decided at a session's start, once, its
    // ends ordered as a press would have set them.
    std::optional<TimingLineEnds> TakeDirectedLine();
    // True once when a gap in the fixes lost a crossing.
    bool TakeLineMissed() { return std::exchange(m_lineMissedNews, false); }
    // The stopwatch's tick up to which Add has reported every crossing: one
    // after the last fix is found with the next, and a fix held back to be
    // judged holds back the crossings it may make.
    int64_t CrossingsKnownUntilTick() const;
    // The receiver is healthy, the line set, and the car so close to it that
    // a crossing may be decided within the next fix interval and a margin.
    bool IsNearLine(int64_t tick) const;

    bool HasLine() const { return m_finder.has_value(); }
    // The last fix has a position and came within the last two seconds of the clock.
    bool HasFix(int64_t nowTick) const;
    // Fixes a second, from the recent ones; 0 before there are two.
    int RateHz() const;
    // The reader's thread tells what it makes of the port.
    void SetLink(const GpsLinkStatus& link) { m_link = link; }
    // No crossing can be timed now: the port gone or silent, or no position
    // for longer than a crossing can be bridged over.
    bool IsLost(int64_t nowTick) const;
    // What the caption says of the receiver now.
    GpsState StateAt(int64_t nowTick, int port) const;
    int64_t TickOf(int64_t utcMs) const { return utcMs + m_clock.OffsetMs(); }
    int64_t UtcOf(int64_t tick) const { return tick - m_clock.OffsetMs(); }
    // The fixes the last sentence completed, on the receiver's continuous timeline.
    const std::vector<GpsFix>& NewFixes() const { return m_newFixes; }
    const NmeaCounts& Counts() const { return m_reader.Counts(); }

private:
    void AddFix(const GpsFix& fix, int64_t arrivalTick, std::vector<GpsCrossing>& crossings);
    void FindCrossing(const GpsFix& fix, int64_t arrivalTick, std::vector<GpsCrossing>& crossings);
    void NoteInterval(const GpsFix& fix);
    void SetLineIfPressPassed(const GpsFix& fix, int64_t arrivalTick);
    bool IsPortGone() const;
    GpsState RateState() const;

    GpsFixReader m_reader;
    ReceiverClock m_clock;
    std::vector<GpsFix> m_newFixes;
    std::optional<LineCrossingFinder> m_finder;
    std::optional<GpsFix> m_lastFix;
    int64_t m_lastFixTick = 0;
    std::optional<int64_t> m_lastPositionTick;
    std::deque<int64_t> m_recentIntervals;  // between the recent fixes, GPS time
    GpsLinkStatus m_link;
    std::optional<int64_t> m_lineSetTick;
    std::optional<double> m_pressUtcMs;
    std::optional<TimingLineEnds> m_lineSetByPress;
    std::optional<int64_t> m_lineMissedTick;
    bool m_lineMissedNews = false;
    std::optional<int64_t> m_crossingsKnownUntilUtcMs;  // the last fix judged
};

}  // namespace lapwatch
