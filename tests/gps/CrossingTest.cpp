#include "gps/Crossing.h"
#include "tests/support/SyntheticDrive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// The crossings of the fixes, in milliseconds; the line runs from 30 m west of
// the origin to 30 m east of it.
std::vector<double> CrossingsOf(const std::vector<GpsFix>& fixes, LineCrossingFinder finder = LineCrossingFinder(
                                                                      LocalProjection(kOrigin).ToDegrees({-30, 0}),
                                                                      LocalProjection(kOrigin).ToDegrees({30, 0}))) {
    std::vector<double> crossings;
    for (const GpsFix& fix : fixes)
        if (const std::optional<LineCrossing> crossing = finder.Add(fix)) crossings.push_back(crossing->utcMs);
    return crossings;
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
        {"a gap over 2 s", Straight({0, -25}, north), {0, 2.5}, kNoCrossing, 0},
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

// The first crossing gives the line its direction: a car turning round at the
// line, or driving the wrong way down the pit lane, is not a lap.
TEST(LineCrossingTest, CountsOnlyTheDirectionOfTheFirstCrossing) {
    for (const double way : {1.0, -1.0}) {
        std::vector<GpsFix> fixes = FixesOf(Straight({0, -10 * way}, {0, 20 * way}), {0, 1});
        for (const GpsFix& fix : FixesOf(Straight({0, 10 * way}, {0, -20 * way}), {0, 1}, 10000)) fixes.push_back(fix);
        for (const GpsFix& fix : FixesOf(Straight({0, -10 * way}, {0, 20 * way}), {0, 1}, 20000)) fixes.push_back(fix);
        const std::vector<double> crossings = CrossingsOf(fixes);
        ASSERT_EQ(crossings.size(), 2u) << way;
        EXPECT_NEAR(crossings[0], 500, 1e-6);
        EXPECT_NEAR(crossings[1], 20500, 1e-6);
    }
}

TEST(LineCrossingTest, AFixWithoutPositionBreaksThePair) {
    std::vector<GpsFix> fixes = FixesOf(Straight({0, -10}, {0, 20}), {0, 0.5, 1});
    fixes[1].valid = false;
    EXPECT_TRUE(CrossingsOf(fixes).empty());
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
