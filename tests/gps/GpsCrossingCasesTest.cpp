// Whole trials on the simulated clock whose fixes hold what a race day
// brings: a car reversing over the line before the start, a stray fix, a car
// standing on the line or backing over it, a gap in the fixes at the line.
// Every segment is measured against the synthetic truth.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gps/GpsTiming.h"
#include "journal/SessionJournal.h"
#include "replay/SimulatedStopwatch.h"
#include "tests/support/GpsTrial.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

const SyntheticDrive& Car() { return TheDrive().drive; }
const DriveOnGlobe& Globe() { return TheDrive().globe; }
const std::string kLineKey = "\r\nline=" + TheDrive().LineSetting();

// When the drive's car passes the line, in the drive's seconds.
double Passing(int index) { return (Crossing(index) - static_cast<double>(kDelayMs)) / 1000.0; }

// The drive bent in time: at a moment of the case the car is where the drive
// had it at another. Between two knots the drive's time runs at a constant
// rate (below zero for a car reversing, zero for one standing); after the
// last knot at the drive's own.
struct Knot {
    double caseSeconds;
    double driveSeconds;
};

class TimeWarp {
public:
    explicit TimeWarp(std::vector<Knot> knots) : m_knots(std::move(knots)) {}

    double DriveSecondsAt(double t) const {
        const size_t i = PieceAt(t);
        return m_knots[i].driveSeconds + RateOf(i) * (t - m_knots[i].caseSeconds);
    }
    double RateAt(double t) const { return RateOf(PieceAt(t)); }
    // The case's instants at which the car passes an instant of the drive going forwards.
    std::vector<double> ForwardPassings(double driveSeconds) const {
        std::vector<double> passings;
        for (size_t i = 0; i < m_knots.size(); ++i) {
            const double rate = RateOf(i);
            const double from = m_knots[i].driveSeconds;
            const bool last = i + 1 == m_knots.size();
            if (rate > 0.0 && driveSeconds >= from && (last || driveSeconds < m_knots[i + 1].driveSeconds))
                passings.push_back(m_knots[i].caseSeconds + (driveSeconds - from) / rate);
        }
        return passings;
    }

private:
    size_t PieceAt(double t) const {
        size_t i = 0;
        while (i + 1 < m_knots.size() && m_knots[i + 1].caseSeconds <= t) ++i;
        return i;
    }
    double RateOf(size_t i) const {
        if (i + 1 == m_knots.size()) return 1.0;
        return (m_knots[i + 1].driveSeconds - m_knots[i].driveSeconds) /
               (m_knots[i + 1].caseSeconds - m_knots[i].caseSeconds);
    }

    std::vector<Knot> m_knots;
};

struct Case {
    std::vector<GpsFix> fixes;          // at 10 Hz
    std::vector<double> crossingsMs;    // the true ones that take time, on the stopwatch's clock
};

constexpr int kFirstFixMs = 37;

// The case's drive up to a few seconds after its fifth forward crossing.
Case CaseOf(const TimeWarp& warp, double noiseMetres = 0.0) {
    Case c;
    for (double passing : Car().PassingSeconds(kLineDistance))
        for (double t : warp.ForwardPassings(passing)) c.crossingsMs.push_back(t * 1000.0 + static_cast<double>(kDelayMs));
    std::sort(c.crossingsMs.begin(), c.crossingsMs.end());
    c.crossingsMs.resize(5);
    const TimedPath path{c.crossingsMs.back() / 1000.0 + 3.0,
                         [&warp](double t) { return Car().PlaceAt(warp.DriveSecondsAt(t)); },
                         [&warp](double t) { return warp.RateAt(t) * Car().VelocityAt(warp.DriveSecondsAt(t)); }};
    FixOptions options;
    options.firstFixMs = kFirstFixMs;
    options.noiseMetres = noiseMetres;
    c.fixes = FixesAlong(path, options, Globe());
    return c;
}

Case Clean() { return CaseOf(TimeWarp({{0, 0}})); }

size_t FirstFixAfter(double seconds) {
    return static_cast<size_t>(std::ceil((seconds * 1000.0 - kFirstFixMs) / 100.0));
}

// One fix moved forwards along the car's way and to its left.
Case WithStray(Case c, double seconds, double forwardMetres, double leftMetres) {
    GpsFix& fix = c.fixes.at(FirstFixAfter(seconds));
    const LocalProjection projection(Globe().origin);
    const Vec2 velocity = VelocityOf(*fix.speedMs, *fix.courseDeg);
    const Vec2 way = (1.0 / Length(velocity)) * velocity;
    const Vec2 place = projection.ToLocal({*fix.latitude, *fix.longitude}) + forwardMetres * way +
                       leftMetres * Vec2{-way.y, way.x};
    fix = FixAt(projection, fix.utcMs, place, velocity);
    return c;
}

// No fixes for so long, centred on the instant.
Case WithGap(Case c, double seconds, double gapSeconds) {
    c.fixes.erase(c.fixes.begin() + static_cast<std::ptrdiff_t>(FirstFixAfter(seconds - gapSeconds / 2)),
                  c.fixes.begin() + static_cast<std::ptrdiff_t>(FirstFixAfter(seconds + gapSeconds / 2)));
    return c;
}

// Forwards 2 s past the line, back at half the speed to 1 s of the drive
// before it, and across it again.
Case BackingOverTheLine() {
    const double line = Passing(2);
    Case c = CaseOf(TimeWarp({{0, 0}, {line + 2, line + 2}, {line + 8, line - 1}}));
    c.crossingsMs.erase(c.crossingsMs.begin() + 3);  // across again 9 s after the line: the same crossing
    return c;
}

// The first press at a crossing, then three segments closed by the crossings.
void ExpectTrueSegments(const Case& c, const std::string& keys, double toleranceMs, const std::string& what) {
    SCOPED_TRACE(what);
    const std::vector<Arrival> arrivals = ArrivalsOf(c.fixes, Globe());
    GpsTrial trial(kLineKey + keys, kQuietSettings, 0, arrivals);
    const int64_t press = trial.PressAt(c.crossingsMs[0] + 200);
    trial.FeedUntil(c.crossingsMs[3] + 2000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 4);
    const std::vector<std::string>& captions = trial.platform.WindowWarnings();
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "GPS: Linie verpasst"), 0) << "no crossing was lost";
    for (int segment = 1; segment <= 3; ++segment) {
        const double start = segment == 1 ? static_cast<double>(press) : c.crossingsMs[segment - 1];
        const double trueMs = c.crossingsMs[segment] - start;
        if (toleranceMs == 0.0)
            trial.ExpectSegment(segment, trueMs);
        else
            EXPECT_NEAR(static_cast<double>(trial.SegmentMs(segment)), trueMs, toleranceMs + 10.0) << segment;
    }
}

TEST(GpsCrossingCasesTest, EachCaseIsTimedAsTheCarDrove) {
    const double line = Passing(2);
    const double atLine = 1.0 / Car().SpeedAt(Passing(0));  // of the drive's time a second reversing at 1 m/s
    const struct {
        const char* what;
        std::function<Case()> make;
        const char* keys;
        double toleranceMs;  // 0: as exact as a clean drive
    } cases[] = {
        {"a clean drive", Clean, "", 0},
        {"reversing over the line at 1 m/s 40 s before the first press",
         [&] {
             const double past = Passing(0) + 1, before = Passing(0) - 1;
             return CaseOf(TimeWarp({{0, past}, {20, past}, {20 + (past - before) / atLine, before}}));
         },
         "", 0},
        {"one fix 100 m forward 0.5 s before the line", [&] { return WithStray(Clean(), line - 0.5, 100, 0); }, "", 0},
        {"one fix 100 m back 0.3 s after the line", [&] { return WithStray(Clean(), line + 0.3, -100, 0); }, "", 0},
        {"the first fix after the line 50 m sideways", [&] { return WithStray(Clean(), line, 0, 50); }, "", 0},
        // The noise decides when a car that stops on the line first shows past it.
        {"standing on the line for 20 s with 0.3 m of noise",
         [&] {
             const double stop = line + 1e-3;  // some centimetres past the line
             return CaseOf(TimeWarp({{0, 0}, {stop, stop}, {stop + 20, stop}}), 0.3);
         }, "\r\nguard=2", 300},
        {"backing over the line and across it again 9 s after it", BackingOverTheLine, "", 0},
        {"a gap of 2.5 s across the line", [&] { return WithGap(Clean(), line, 2.5); }, "", 0},
        {"a gap of 4 s across the line", [&] { return WithGap(Clean(), line, 4.0); }, "", 0},
    };
    for (const auto& c : cases) ExpectTrueSegments(c.make(), c.keys, c.toleranceMs, c.what);
}

// A gap that no path bridges loses the crossing: the crew hears it and reads
// it in the caption for some seconds, and a press takes the segment.
TEST(GpsCrossingCasesTest, ALostCrossingIsSaidAndAPressTakesIt) {
    const Case c = WithGap(Clean(), Passing(2), 6.0);
    const std::vector<Arrival> arrivals = ArrivalsOf(c.fixes, Globe());
    GpsTrial trial(kLineKey, kQuietSettings, 0, arrivals);
    trial.PressAt(c.crossingsMs[0] + 200);
    trial.FeedUntil(c.crossingsMs[2] + 3200);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 2);
    EXPECT_EQ(trial.platform.WindowWarning(), "GPS: Linie verpasst");
    ASSERT_FALSE(trial.platform.Sounds().empty());
    EXPECT_EQ(trial.platform.Sounds().back().file, "chip071.wav");
    const int64_t press = trial.PressAt(c.crossingsMs[2] + 4000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 3) << "the press was taken";
    trial.ExpectSegment(2, static_cast<double>(press) - c.crossingsMs[1]);
    trial.FeedUntil(c.crossingsMs[2] + 12000);
    EXPECT_EQ(trial.platform.WindowWarning(), "GPS 10 Hz");
    trial.FeedUntil(c.crossingsMs[3] + 2000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 4);
    trial.ExpectSegment(3, c.crossingsMs[3] - static_cast<double>(press));
}

// A fix held back to be judged holds back the crossings known: until the
// fix after it has come, the stopwatch knows them up to the fix before it.
TEST(GpsCrossingCasesTest, AFixHeldBackHoldsBackTheCrossingsKnown) {
    const Case c = WithStray(Clean(), Passing(2) - 0.5, 100, 0);
    const LineEnds line = LineAcross(TheDrive().track, kLineDistance, Globe());
    GpsTiming timing(TimingLineEnds{line.end1, line.end2});
    const size_t stray = FirstFixAfter(Passing(2) - 0.5);
    // A fix's instant on the stopwatch's clock: the steady transport delay is
    // part of the offset, so it is the arrival of its sentences.
    const auto instantOf = [&](size_t i) { return c.fixes[i].utcMs - Globe().startUtcMs + kDelayMs; };
    std::vector<GpsCrossing> crossings;
    for (size_t i = 0; i <= stray + 1; ++i) {
        for (const Arrival& arrival : ArrivalsOf({c.fixes[i]}, Globe()))
            timing.Add(arrival.sentence, arrival.atMs, crossings);
        if (i + 1 < stray) continue;  // long after the receiver's clock has its timeline
        EXPECT_EQ(timing.CrossingsKnownUntilTick(), instantOf(i == stray ? i - 1 : i)) << i;
    }
}

// A session's direction, taken from the car's course at its first press, is
// journaled: a stopwatch started again while the car reverses over the line
// counts the crossing forwards after it, not the reversing one.
TEST(GpsCrossingCasesTest, TheSessionsDirectionOutlivesACrash) {
    const double line = Passing(2);
    // Past the line for 3 s, then back 4 s of the drive at a third of its speed, and on.
    const Case c = CaseOf(TimeWarp({{0, 0}, {line + 3, line + 3}, {line + 3 + 4 / 0.3, line - 1}}));
    const std::vector<Arrival> arrivals = ArrivalsOf(c.fixes, Globe());
    const double acrossAgainMs = c.crossingsMs[3];
    ScopedWorkingDirectory directory;
    WriteFile("stopwatch.ini", GpsSettingsText(kLineKey + "\r\nguard=2"));
    const double killedAt = c.crossingsMs[2] + 1000;
    {
        SimulatedStopwatch killed(0);
        killed.platform.SetWallClock(kSimulatedWallClockStartMs);
        killed.StartUp();
        DriveFeed feed(0, arrivals);
        feed.Until(killed, c.crossingsMs[0] + 200);
        killed.dlg.OnBnClickedStart();
        feed.Until(killed, killedAt);
        ASSERT_EQ(killed.dlg.GetTrial().m_nCurLap, 3);
    }
    JournalSession journal;
    ASSERT_TRUE(ParseJournal(ReadFile(kJournalFileName), journal));
    EXPECT_EQ(std::count_if(journal.records.begin(), journal.records.end(),
                            [](const JournalRecord& record) { return record.event == JournalEvent::Line; }),
              1)
        << "the direction at the first press";
    const int64_t resumedAt = static_cast<int64_t>(killedAt) + 2000;
    SimulatedStopwatch resumed(static_cast<uint32_t>(resumedAt));
    resumed.platform.SetWallClock(kSimulatedWallClockStartMs + resumedAt);
    resumed.StartUp();
    DriveFeed feed(resumedAt, arrivals);
    feed.Until(resumed, acrossAgainMs + 2000);
    EXPECT_EQ(resumed.dlg.GetTrial().m_nCurLap, 4);
    int minutes = 0, seconds = 0, hundredths = 0;
    ASSERT_EQ(std::sscanf(resumed.platform.Shown().Text(kSegmentReadouts[2]).c_str(), "%d:%d.%d", &minutes, &seconds,
                          &hundredths),
              3);
    EXPECT_NEAR((minutes * 60 + seconds) * 1000 + hundredths * 10, acrossAgainMs - c.crossingsMs[2], 15.0);
}

}  // namespace
}  // namespace lapwatch::test
