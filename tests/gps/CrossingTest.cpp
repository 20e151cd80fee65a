#include "gps/Crossing.h"
#include "tests/support/SyntheticDrive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace lapwatch::test {
namespace {

constexpr LatLon kOrigin{50.3356, 6.9475};
constexpr double kNoCrossing = -1.0;
constexpr double kPi = 3.14159265358979323846;

// A motion known exactly: place and velocity at a time in seconds.
struct Motion {
    std::function<Vec2(double)> place;
    std::function<Vec2(double)> velocity;
};

Motion Straight(Vec2 start, Vec2 velocity, double acceleration = 0.0) {
    const double speed = Length(velocity);
    const Vec2 unit = (1.0 / speed) * velocity;
    return {[=](double t) { return start + (speed * t + 0.5 * acceleration * t * t) * unit; },
            [=](double t) { return (speed + acceleration * t) * unit; }};
}

// Counter-clockwise round a centre.
Motion Circle(Vec2 centre, double radius, double startAngle, double speed) {
    const double rate = speed / radius;
    return {[=](double t) {
                const double a = startAngle + rate * t;
                return centre + radius * Vec2{std::cos(a), std::sin(a)};
            },
            [=](double t) {
                const double a = startAngle + rate * t;
                return speed * Vec2{-std::sin(a), std::cos(a)};
            }};
}

// Fixes at the given seconds of the motion, stamped that much later than startMs.
std::vector<GpsFix> FixesOf(const Motion& motion, const std::vector<double>& seconds, int64_t startMs = 0) {
    std::vector<GpsFix> fixes;
    for (double t : seconds)
        fixes.push_back(FixAt(LocalProjection(kOrigin), startMs + std::lround(t * 1000), motion.place(t),
                              motion.velocity(t)));
    return fixes;
}

// The line runs from 30 m west of the origin to 30 m east of it.
LineCrossingFinder TestLine() {
    return LineCrossingFinder(LocalProjection(kOrigin).ToDegrees({-30, 0}), LocalProjection(kOrigin).ToDegrees({30, 0}));
}

// What the finder made of the fixes: the crossings in milliseconds, the
// index of the fix that brought each, and the gaps that lost one.
struct Found {
    std::vector<double> crossings;
    std::vector<size_t> broughtBy;
    int linesMissed = 0;
};

// The session starts at the fix with the index given, with that fix's course.
Found Find(const std::vector<GpsFix>& fixes, size_t sessionStart = 0, LineCrossingFinder finder = TestLine()) {
    Found found;
    for (size_t i = 0; i < fixes.size(); ++i) {
        if (const std::optional<LineCrossing> crossing = finder.Add(fixes[i])) {
            found.crossings.push_back(crossing->utcMs);
            found.broughtBy.push_back(i);
        }
        found.linesMissed += finder.TakeLineMissed();
        if (i == sessionStart) finder.StartSession(fixes[i]);
    }
    return found;
}

// The crossings of the fixes in a session started at the first of them, in milliseconds.
std::vector<double> CrossingsOf(const std::vector<GpsFix>& fixes, LineCrossingFinder finder = TestLine()) {
    return Find(fixes, 0, finder).crossings;
}

std::vector<GpsFix> Joined(std::initializer_list<std::vector<GpsFix>> pieces) {
    std::vector<GpsFix> fixes;
    for (const std::vector<GpsFix>& piece : pieces) fixes.insert(fixes.end(), piece.begin(), piece.end());
    return fixes;
}

std::vector<double> Seconds(double from, double to, double step) {
    std::vector<double> seconds;
    for (int i = 0; from + i * step <= to + 1e-9; ++i) seconds.push_back(from + i * step);
    return seconds;
}

TEST(LineCrossingTest, FindsTheInstantBetweenTwoFixes) {
    const Vec2 north{0, 20}, south{0, -20};
    // Through the line at t = 0.6 s while braking at 8 m/s² from 30 m/s.
    const double braking = 30.0 * 0.6 - 0.5 * 8.0 * 0.36;
    const struct {
        const char* what;
        Motion motion;
        std::vector<double> seconds;
        double crossingMs;
        double toleranceMs;
    } cases[] = {
        {"northwards", Straight({0, -10}, north), {0, 1}, 500, 1e-6},
        {"southwards", Straight({5, 10}, south), {0, 1}, 500, 1e-6},
        {"accelerating at 6 m/s2, 1 Hz", Straight({0, -12}, {0, 10}, 6.0), {0, 1}, 1000 * (-10 + std::sqrt(100 + 144)) / 6,
         1e-6},
        {"braking at 8 m/s2, 1 Hz", Straight({-3, -braking}, {0, 30}, -8.0), {0, 1}, 600, 1e-6},
        {"a gap of exactly 2 s", Straight({0, -20}, north), {0, 2}, 1000, 1e-6},
        {"a fix exactly on the line", Straight({0, -20}, north), {0, 1, 2}, 1000, 1e-6},
        {"a shallow angle of 5 degrees", Straight({-20, -0.5}, {20 * std::cos(0.0872665), 20 * std::sin(0.0872665)}),
         {0, 1}, 1000 * 0.5 / (20 * std::sin(0.0872665)), 1e-6},
        {"just inside the line's end", Straight({29.9, -10}, north), {0, 1}, 500, 1e-6},
        // 80 km/h round a 60 m bend crossing the line at 90 degrees, fixes at 1 Hz.
        {"a bend at 1 Hz", Circle({60, 0}, 60, kPi - 0.2, 22.2), {0, 1}, 1000 * 0.2 * 60 / 22.2, 0.5},
        {"beside the line's end", Straight({30.1, -10}, north), {0, 1}, kNoCrossing, 0},
        {"a near miss in a bend", Circle({45, 0}, 14, kPi - 0.7, 10), {0, 1.4}, kNoCrossing, 0},
        {"along the line", Straight({-20, 0}, {20, 0}), {0, 1}, kNoCrossing, 0},
        {"stopping short of the line", Straight({0, -10.5}, {0, 10}, -5.0), {0, 1, 2}, kNoCrossing, 0},
    };
    for (const auto& c : cases) {
        const std::vector<GpsFix> fixes = FixesOf(c.motion, c.seconds);
        const std::vector<double> crossings = CrossingsOf(fixes);
        if (c.crossingMs == kNoCrossing) {
            EXPECT_TRUE(crossings.empty()) << c.what << ": " << crossings[0];
            continue;
        }
        ASSERT_EQ(crossings.size(), 1u) << c.what;
        EXPECT_NEAR(crossings[0], c.crossingMs, c.toleranceMs) << c.what;
    }
}

// Only the session's direction counts, and only the car's course at the
// session's start gives it: a car reversing over the line in the pit lane
// before the start, or crossing it the wrong way, decides nothing.
TEST(LineCrossingTest, CountsOnlyTheSessionsDirection) {
    const Vec2 north{0, 20}, south{0, -20};
    const Vec2 standing{0, 1e-3};
    const struct {
        const char* what;
        std::vector<GpsFix> fixes;
        size_t sessionStart;
        std::vector<double> crossingsMs;
    } cases[] = {
        {"reversing southwards over the line at 1 m/s, 50 s before a session going north",
         Joined({FixesOf(Straight({0, 5}, {0, -1}), Seconds(0, 10, 1)), FixesOf(Straight({0, -30}, north), Seconds(0, 3, 1), 60000)}),
         11, {61500}},
        {"a session going south after a crossing northwards before it",
         Joined({FixesOf(Straight({0, -10}, north), {0, 1}), FixesOf(Straight({0, 50}, south), Seconds(0, 4, 1), 60000)}),
         2, {62500}},
        {"a wrong-way crossing in the session",
         Joined({FixesOf(Straight({0, -10}, north), Seconds(0, 3, 1)), FixesOf(Straight({0, 50}, south), Seconds(0, 4, 1), 10000),
                 FixesOf(Straight({0, -30}, north), Seconds(0, 3, 1), 20000)}),
         0, {500, 21500}},
        {"no course at the start: the first fix after it that moves decides",
         Joined({FixesOf(Straight({0, -10}, north), {0, 1}), FixesOf(Straight({0, 40}, standing), {0, 1}, 60000),
                 FixesOf(Straight({0, 30}, south), Seconds(0, 3, 1), 62000)}),
         2, {63500}},
        {"the first press away from the line, the car heading the other way there: its way to the line decides",
         Joined({FixesOf(Straight({500, 300}, south), {0, 1}), FixesOf(Straight({0, -60}, north), Seconds(0, 5, 1), 60000)}),
         0, {63000}},
    };
    for (const auto& c : cases) {
        const std::vector<double> crossings = Find(c.fixes, c.sessionStart).crossings;
        ASSERT_EQ(crossings.size(), c.crossingsMs.size()) << c.what;
        for (size_t i = 0; i < crossings.size(); ++i) EXPECT_NEAR(crossings[i], c.crossingsMs[i], 1e-6) << c.what;
    }
}

// Before a session nothing counts, whichever way the car goes.
TEST(LineCrossingTest, NoCrossingCountsBeforeTheSession) {
    LineCrossingFinder finder = TestLine();
    for (const GpsFix& fix : FixesOf(Straight({0, -10}, {0, 20}), Seconds(0, 3, 1))) EXPECT_FALSE(finder.Add(fix));
}

// A fix without a position is left out: the path runs from the fix before it to the one after.
TEST(LineCrossingTest, AFixWithoutPositionIsLeftOut) {
    std::vector<GpsFix> fixes = FixesOf(Straight({0, -10}, {0, 20}), {0, 0.5, 1});
    fixes[1].valid = false;
    const std::vector<double> crossings = CrossingsOf(fixes);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_NEAR(crossings[0], 500, 1e-6);
}

// Northwards at 50 m/s, through the line at 10.45 s.
const Motion kFast = Straight({0, -522.5}, {0, 50});
constexpr double kFastCrossingMs = 10450;

// A stray fix, tens of metres off where the fixes around it and their speed
// and course put the car, neither makes nor hides a crossing, and delays it
// by one fix at most. A fix that moves for good with those after it is the car.
TEST(LineCrossingTest, AStrayFixNeitherMakesNorHidesACrossing) {
    const struct {
        const char* what;
        int periodMs;
        double fromSeconds;
        Vec2 offset;
        bool forGood;
    } cases[] = {
        {"100 m forward 0.55 s before the line, 10 Hz", 100, 9.9, {0, 100}, false},
        {"100 m back 0.35 s after the line, 10 Hz", 100, 10.8, {0, -100}, false},
        {"50 m sideways, the first fix after the line, 10 Hz", 100, 10.5, {50, 0}, false},
        {"100 m forward 0.45 s before the line, 1 Hz", 1000, 10, {0, 100}, false},
        {"100 m back, the first fix after the line, 1 Hz", 1000, 11, {0, -100}, false},
        {"50 m sideways, the first fix after the line, 1 Hz", 1000, 11, {50, 0}, false},
        {"20 m east for good from 0.55 s before the line, 10 Hz", 100, 9.9, {20, 0}, true},
    };
    for (const auto& c : cases) {
        const std::vector<double> seconds = Seconds(0, 20, c.periodMs / 1000.0);
        const std::vector<GpsFix> clean = FixesOf(kFast, seconds);
        std::vector<GpsFix> fixes = clean;
        for (size_t i = 0; i < seconds.size(); ++i) {
            const bool moved = c.forGood ? seconds[i] > c.fromSeconds - 1e-9 : std::fabs(seconds[i] - c.fromSeconds) < 1e-9;
            if (moved)
                fixes[i] = FixAt(LocalProjection(kOrigin), fixes[i].utcMs, kFast.place(seconds[i]) + c.offset,
                                 kFast.velocity(seconds[i]));
        }
        const Found found = Find(fixes);
        ASSERT_EQ(found.crossings.size(), 1u) << c.what;
        EXPECT_NEAR(found.crossings[0], kFastCrossingMs, 1e-6) << c.what;
        EXPECT_LE(found.broughtBy[0], Find(clean).broughtBy.at(0) + 1) << c.what;
        EXPECT_EQ(found.linesMissed, 0) << c.what;
    }
}

// Northwards braking at 5 m/s2 from 20 m/s to a stop on the line at 4 s,
// standing there for 20 s, then pulling away at 5 m/s2.
TimedPath StopOnTheLine() {
    return {34.0,
            [](double t) {
                if (t < 4) return Vec2{0, -40 + 20 * t - 2.5 * t * t};
                return Vec2{0, t < 24 ? 0.0 : 2.5 * (t - 24) * (t - 24)};
            },
            [](double t) { return Vec2{0, t < 4 ? 20 - 5 * t : t < 24 ? 0.0 : 5 * (t - 24)}; }};
}

// After a crossing the line counts again only once the car is clear of it: a
// car standing on the line, its fixes scattered across it, or backing over it
// and driving across again, crosses once; the next lap counts.
TEST(LineCrossingTest, TheLineCountsAgainOnceTheCarIsClearOfIt) {
    const DriveOnGlobe globe;
    const double start = static_cast<double>(globe.startUtcMs);
    const std::vector<GpsFix> nextLap = FixesOf(Straight({0, -300}, {0, 50}), Seconds(0, 8, 0.1), globe.startUtcMs + 100000);
    std::vector<std::vector<GpsFix>> standing;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        FixOptions options;
        options.noiseMetres = 0.3;
        options.seed = seed;
        standing.push_back(Joined({FixesAlong(StopOnTheLine(), options, globe), nextLap}));
    }
    const std::vector<GpsFix> backing =
        Joined({FixesOf(Straight({0, -20}, {0, 20}), Seconds(0, 1.5, 0.1), globe.startUtcMs),
                FixesOf(Straight({0, 10}, {0, -2}), Seconds(0, 10, 0.1), globe.startUtcMs + 2000),
                FixesOf(Straight({0, -10}, {0, 5}), Seconds(0, 4, 0.1), globe.startUtcMs + 13000), nextLap});
    const struct {
        const char* what;
        std::vector<std::vector<GpsFix>> runs;
        double firstMs;
        double toleranceMs;  // the noise decides when a car at walking pace first shows past the line
    } cases[] = {
        {"standing on the line for 20 s with 0.3 m of noise", standing, 4000, 700},
        {"backing over the line from 10 m past it and across again", {backing}, 1000, 1e-6},
    };
    for (const auto& c : cases)
        for (const std::vector<GpsFix>& fixes : c.runs) {
            const std::vector<double> crossings = CrossingsOf(fixes);
            ASSERT_EQ(crossings.size(), 2u) << c.what;
            EXPECT_NEAR(crossings[0] - start, c.firstMs, c.toleranceMs) << c.what;
            EXPECT_NEAR(crossings[1] - start, 106000, 1e-6) << c.what;
        }
}

// A gap in the fixes across the line is bridged where the car moved alike on
// both sides of it, a straight at a steady speed; where it did not, or for
// longer than a few seconds, the lost crossing is said.
TEST(LineCrossingTest, AGapAcrossTheLineIsBridgedWhereTheCarMovedAlike) {
    // Southwards round a 60 m bend at 80 km/h, through the line at 10.45 s.
    const double rate = 22.2 / 60;
    const Motion bend = Circle({60, 0}, 60, kPi - rate * 10.45, 22.2);
    const struct {
        const char* what;
        Motion motion;
        double lastBefore;
        double gap;
        double toleranceMs;  // kNoCrossing: lost and said
    } cases[] = {
        {"1.9 s on a straight", kFast, 9.5, 1.9, 1e-6},
        {"2.5 s on a straight", kFast, 9.2, 2.5, 1e-6},
        {"4 s on a straight", kFast, 8.4, 4.0, 1e-6},
        {"6 s on a straight", kFast, 7.4, 6.0, kNoCrossing},
        {"1.9 s in a bend", bend, 9.5, 1.9, 30},
        {"2.5 s in a bend", bend, 9.2, 2.5, kNoCrossing},
        {"4 s in a bend", bend, 8.4, 4.0, kNoCrossing},
    };
    for (const auto& c : cases) {
        const double after = c.lastBefore + c.gap;
        // The session's press came at the line, a lap before.
        LineCrossingFinder finder = TestLine();
        finder.StartSession(FixesOf(c.motion, {kFastCrossingMs / 1000.0}).front());
        const std::vector<GpsFix> fixes = Joined({FixesOf(c.motion, Seconds(c.lastBefore - 1, c.lastBefore, 0.1)),
                                                  FixesOf(c.motion, Seconds(after, after + 1, 0.1))});
        const Found found = Find(fixes, fixes.size(), finder);
        if (c.toleranceMs == kNoCrossing) {
            EXPECT_TRUE(found.crossings.empty()) << c.what;
            EXPECT_EQ(found.linesMissed, 1) << c.what;
            continue;
        }
        ASSERT_EQ(found.crossings.size(), 1u) << c.what;
        EXPECT_NEAR(found.crossings[0], kFastCrossingMs, c.toleranceMs) << c.what;
        EXPECT_EQ(found.linesMissed, 0) << c.what;
    }
}

// The press sets the line across the car's way at the place where the car was
// at the press, 60 m long; only crossings in the car's direction count.
TEST(LineCrossingTest, APressSetsTheLineAcrossTheCarsWay) {
    const Motion northEast = Straight({-10, -10}, {10, 10});
    const std::vector<GpsFix> around = FixesOf(northEast, {0, 1});
    const std::optional<LineCrossingFinder> finder = LineCrossingFinder::ThroughPress(around[0], around[1], 250);
    ASSERT_TRUE(finder);
    const LocalProjection projection(kOrigin);
    const Vec2 end1 = projection.ToLocal(finder->End1()), end2 = projection.ToLocal(finder->End2());
    const Vec2 place = northEast.place(0.25);
    // Millimetres: the press's frame lies a few metres from the test's.
    EXPECT_NEAR(Length(end2 - end1), 60.0, 1e-3);
    EXPECT_NEAR(Length(0.5 * (end1 + end2) - place), 0.0, 1e-3);
    EXPECT_NEAR(Dot(end2 - end1, (1.0 / Length(place)) * place), 0.0, 1e-3);

    // The next lap passes the same place, then a car comes the other way.
    std::vector<GpsFix> laps = FixesOf(Straight(place + Vec2{-5, -5}, {10, 10}), {0, 1}, 100000);
    for (const GpsFix& fix : FixesOf(Straight(place + Vec2{5, 5}, {-10, -10}), {0, 1}, 200000)) laps.push_back(fix);
    const std::vector<double> crossings = CrossingsOf(laps, *finder);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_NEAR(crossings[0], 100500, 1e-3);
}

TEST(LineCrossingTest, APressWithoutAMovingCarSetsNoLine) {
    const std::vector<GpsFix> standing = FixesOf(Straight({0, 0}, {0, 1e-3}), {0, 1});
    EXPECT_FALSE(LineCrossingFinder::ThroughPress(standing[0], standing[1], 500));
    const std::vector<GpsFix> apart = FixesOf(Straight({0, 0}, {0, 10}), {0, 3});
    EXPECT_FALSE(LineCrossingFinder::ThroughPress(apart[0], apart[1], 500));
}

}  // namespace
}  // namespace lapwatch::test
