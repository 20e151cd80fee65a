// The synthetic drive the GPS timing is measured against, and the crossings
// timed on it: every line across the track, lap after lap, at the rates a
// receiver gives.

#include "tests/support/SyntheticDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace lapwatch::test {
namespace {

constexpr int kLaps = 3;
const DriveOnGlobe kGlobe;

class SyntheticDriveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        track = new SyntheticTrack();
        drive = new SyntheticDrive(*track, kLaps);
    }
    static void TearDownTestSuite() {
        delete drive;
        delete track;
    }
    static SyntheticTrack* track;
    static SyntheticDrive* drive;
};
SyntheticTrack* SyntheticDriveTest::track = nullptr;
SyntheticDrive* SyntheticDriveTest::drive = nullptr;

TEST_F(SyntheticDriveTest, IsAClosedTrackDrivenLikeARaceCar) {
    EXPECT_NEAR(track->Length(), 20800.0, 1.0);
    EXPECT_NEAR(Length(track->PlaceAt(track->Length()) - track->PlaceAt(0.0)), 0.0, 1e-6);
    double slowest = 1e9, fastest = 0.0, hardestBraking = 0.0, strongestPull = 0.0;
    for (double t = 0.0; t + 1.0 < drive->Duration(); t += 0.5) {
        const double speed = drive->SpeedAt(t);
        slowest = std::min(slowest, speed);
        fastest = std::max(fastest, speed);
        const double change = (drive->SpeedAt(t + 0.1) - speed) / 0.1;
        hardestBraking = std::max(hardestBraking, -change);
        strongestPull = std::max(strongestPull, change);
    }
    EXPECT_LT(slowest, 25.0);
    EXPECT_GT(fastest, 55.0);
    EXPECT_GT(hardestBraking, 8.0);
    EXPECT_GT(strongestPull, 3.0);
    // Some 6 to 10 minutes a lap, as on the real track.
    EXPECT_GT(drive->Duration() / kLaps, 360.0);
    EXPECT_LT(drive->Duration() / kLaps, 600.0);
}

// Time, distance, place and velocity follow from each other exactly: the
// velocity is the derivative of the place, time the inverse of distance.
TEST_F(SyntheticDriveTest, TimeDistanceAndVelocityAgree) {
    for (double t = 1.0; t < drive->Duration(); t += 37.3) {
        EXPECT_NEAR(drive->SecondsAt(drive->DistanceAt(t)), t, 1e-9) << t;
        const double step = 1e-6;
        const Vec2 slope = (0.5 / step) * (drive->PlaceAt(t + step) - drive->PlaceAt(t - step));
        // The track's table of metres bends the path by a few mm/s where two entries meet.
        EXPECT_NEAR(Length(slope - drive->VelocityAt(t)), 0.0, 1e-2) << t;
    }
}

struct TimingErrors {
    size_t missed = 0;
    size_t extra = 0;
    double worstMs = 0.0;
};

TimingErrors TimeEveryLine(const SyntheticDrive& drive, const std::vector<GpsFix>& fixes) {
    TimingErrors errors;
    for (double distance = 0.0; distance < drive.Track().Length(); distance += 500.0) {
        const LineEnds ends = LineAcross(drive.Track(), distance, kGlobe);
        // Its first end on the left: the car's way is the direction of the ends swapped.
        LineCrossingFinder finder = LineCrossingFinder::SetByPress(ends.end2, ends.end1);
        std::vector<double> found;
        for (const GpsFix& fix : fixes)
            if (const std::optional<LineCrossing> crossing = finder.Add(fix))
                found.push_back((crossing->utcMs - static_cast<double>(kGlobe.startUtcMs)) / 1000.0);
        const std::vector<double> truth = drive.PassingSeconds(distance);
        size_t matched = 0;
        for (double instant : truth) {
            const auto nearest = std::min_element(found.begin(), found.end(), [&](double a, double b) {
                return std::fabs(a - instant) < std::fabs(b - instant);
            });
            // Before the first fix or after the last no crossing can be seen.
            if (instant * 1000.0 < fixes.front().utcMs - kGlobe.startUtcMs ||
                instant * 1000.0 > fixes.back().utcMs - kGlobe.startUtcMs)
                continue;
            if (nearest == found.end() || std::fabs(*nearest - instant) > 0.5) {
                ++errors.missed;
                continue;
            }
            ++matched;
            errors.worstMs = std::max(errors.worstMs, std::fabs(*nearest - instant) * 1000.0);
        }
        errors.extra += found.size() - matched;
    }
    return errors;
}

// Without noise, the crossings of a line every 500 m of the track (straights,
// braking zones, bends) are within the goals, at every rate.
TEST_F(SyntheticDriveTest, CrossingsAreTimedWithinTheGoals) {
    const struct {
        int periodMs;
        double worstMs;
    } cases[] = {{1000, 5.0}, {200, 1.0}, {100, 1.0}, {40, 1.0}};
    for (const auto& c : cases) {
        FixOptions options;
        options.periodMs = c.periodMs;
        options.firstFixMs = 37;  // not in step with the crossings
        const TimingErrors errors = TimeEveryLine(*drive, FixesOf(*drive, options, kGlobe));
        EXPECT_EQ(errors.missed, 0u) << c.periodMs;
        EXPECT_EQ(errors.extra, 0u) << c.periodMs;
        EXPECT_LE(errors.worstMs, c.worstMs) << c.periodMs;
    }
}

// The same drive through its NMEA text and the parser: what a receiver's
// fields keep is enough for the goals.
TEST_F(SyntheticDriveTest, TheDrivesNmeaTextTimesLikeItsFixes) {
    FixOptions options;
    options.periodMs = 100;
    options.firstFixMs = 37;
    const std::vector<GpsFix> fixes = FixesOf(*drive, options, kGlobe);
    const std::string text = NmeaOf(fixes);
    NmeaSplitter splitter;
    GpsFixReader reader;
    std::vector<GpsFix> parsed;
    std::string_view bytes = text;
    std::string sentence;
    while (splitter.Next(bytes, sentence)) reader.Add(sentence, parsed);
    reader.Finish(parsed);
    ASSERT_EQ(parsed.size(), fixes.size());
    EXPECT_EQ(reader.Counts().broken + reader.Counts().skipped + splitter.DroppedBytes(), 0u);
    for (size_t i = 0; i < fixes.size(); i += 997) {
        EXPECT_EQ(parsed[i].utcMs, fixes[i].utcMs);
        EXPECT_NEAR(*parsed[i].latitude, *fixes[i].latitude, 1e-8);
        EXPECT_NEAR(*parsed[i].longitude, *fixes[i].longitude, 1e-8);
    }
    const TimingErrors errors = TimeEveryLine(*drive, parsed);
    EXPECT_EQ(errors.missed + errors.extra, 0u);
    EXPECT_LE(errors.worstMs, 1.0);
}

}  // namespace
}  // namespace lapwatch::test
