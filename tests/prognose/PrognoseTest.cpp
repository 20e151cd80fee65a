// The Prognose on synthetic drives: a set lap recorded, then a confirmation
// lap on the same path at a known other pace, so that the delta is known at
// every instant.

#include "prognose/Prognose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "prognose/DeltaBand.h"
#include "tests/support/RepeatedLap.h"

namespace lapwatch::test {
namespace {

constexpr int kSetLap1 = 2;
constexpr int kLap1A = 3;
constexpr int kFuelLaps = 6;
constexpr int kSetLap2 = 7;
constexpr int kLap1B = 8;
constexpr int64_t kHourMs = 3600000;

// A track that crosses itself: two loops joined at their waist, where the
// other half of the lap passes right through the place the car is at.
const std::vector<Vec2> kFigureEight = {{0, 0},   {1, -0.6},  {2, -0.5}, {2.4, 0}, {2, 0.5}, {1, 0.6},
                                        {0, 0},   {-1, -0.6}, {-2, -0.5}, {-2.4, 0}, {-2, 0.5}, {-1, 0.6}};

class PrognoseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        nordschleife = new SyntheticTrack();
        eight = new SyntheticTrack(kFigureEight, 6000.0);
        nordschleifeDrive = new SyntheticDrive(*nordschleife, 3);
        eightDrive = new SyntheticDrive(*eight, 3);
    }
    static void TearDownTestSuite() {
        delete eightDrive;
        delete nordschleifeDrive;
        delete eight;
        delete nordschleife;
    }
    static SyntheticTrack* nordschleife;
    static SyntheticTrack* eight;
    static SyntheticDrive* nordschleifeDrive;
    static SyntheticDrive* eightDrive;
};
SyntheticTrack* PrognoseTest::nordschleife = nullptr;
SyntheticTrack* PrognoseTest::eight = nullptr;
SyntheticDrive* PrognoseTest::nordschleifeDrive = nullptr;
SyntheticDrive* PrognoseTest::eightDrive = nullptr;

// The set lap is the drive's second lap, from a line a little after the
// track's first point (on the figure eight, away from its crossing).
constexpr double kLineDistance = 400.0;

RepeatedLap LapOf(const SyntheticDrive& drive, const LapPace& pace = {}) {
    const std::vector<double> passings = drive.PassingSeconds(kLineDistance);
    return RepeatedLap(drive, passings[1], passings[2] - passings[1], pace);
}

void RecordSetLap(Prognose& prognose, int segment, const SyntheticDrive& drive, const FixOptions& fixes,
                  int64_t startUtcMs) {
    DriveOnGlobe globe;
    globe.startUtcMs = startUtcMs;
    prognose.LapStarted(segment, static_cast<double>(startUtcMs));
    for (const GpsFix& fix : FixesAlong(LapOf(drive).Path(), fixes, globe)) prognose.Add(fix);
}

struct ShownDelta {
    double seconds;                // into the lap
    std::optional<double> delta;   // shown after the fix
    double truth;
};

// The Prognose's delta at each fix of a confirmation lap 1A after set lap 1.
std::vector<ShownDelta> DeltasOf(const SyntheticDrive& drive, const LapPace& pace, const FixOptions& setLapFixes,
                                 const FixOptions& lapFixes) {
    Prognose prognose;
    const DriveOnGlobe globe;
    RecordSetLap(prognose, kSetLap1, drive, setLapFixes, globe.startUtcMs);
    DriveOnGlobe lapGlobe = globe;
    lapGlobe.startUtcMs += kHourMs;
    const RepeatedLap lap = LapOf(drive, pace);
    prognose.LapStarted(kLap1A, static_cast<double>(lapGlobe.startUtcMs));
    std::vector<ShownDelta> shown;
    for (const GpsFix& fix : FixesAlong(lap.Path(), lapFixes, lapGlobe)) {
        prognose.Add(fix);
        const double seconds = static_cast<double>(fix.utcMs - lapGlobe.startUtcMs) / 1000.0;
        shown.push_back({seconds, prognose.Delta(), lap.DeltaAt(seconds)});
    }
    return shown;
}

// The errors at the fixes on whole seconds of the lap; a fix there without a
// delta counts as an infinite error.
std::vector<double> ErrorsAtWholeSeconds(const std::vector<ShownDelta>& shown) {
    std::vector<double> errors;
    for (const ShownDelta& at : shown) {
        if (std::fabs(at.seconds - std::round(at.seconds)) > 1e-9) continue;
        errors.push_back(at.delta ? std::fabs(*at.delta - at.truth) : INFINITY);
    }
    std::sort(errors.begin(), errors.end());
    return errors;
}

double Percentile(const std::vector<double>& sorted, double share) {
    return sorted[static_cast<size_t>(share * static_cast<double>(sorted.size() - 1))];
}

FixOptions AtPeriod(int periodMs) {
    FixOptions options;
    options.periodMs = periodMs;
    return options;
}

// A lap driven slower or faster by a factor is behind or ahead by a known
// share of the time driven: at a quarter, half and three quarters of the way.
TEST_F(PrognoseTest, AStretchedLapIsBehindByTheStretchedTime) {
    for (const double stretch : {1.02, 0.97}) {
        const std::vector<ShownDelta> shown = DeltasOf(*nordschleifeDrive, {stretch}, AtPeriod(100), AtPeriod(100));
        const double duration = LapOf(*nordschleifeDrive, {stretch}).Duration();
        for (const double share : {0.25, 0.5, 0.75}) {
            const auto at = std::min_element(shown.begin(), shown.end(), [&](const ShownDelta& a, const ShownDelta& b) {
                return std::fabs(a.seconds - share * duration) < std::fabs(b.seconds - share * duration);
            });
            ASSERT_TRUE(at->delta) << stretch << " " << share;
            EXPECT_NEAR(*at->delta, at->seconds * (1.0 - 1.0 / stretch), 0.02) << stretch << " " << share;
        }
    }
}

// Without noise the delta is within the goals at every whole second of the
// lap: at 10 Hz within 0.02 s, at 1 Hz within 0.05 s, also while the car
// waits, after the receiver lost it for a while, and where the track passes
// through itself.
TEST_F(PrognoseTest, TheDeltaFollowsTheTruthWithoutNoise) {
    FixOptions dropout = AtPeriod(100);
    dropout.dropoutFrom = 150.0;
    dropout.dropoutSeconds = 5.0;
    const struct {
        const char* name;
        const SyntheticDrive* drive;
        LapPace pace;
        FixOptions setLapFixes, lapFixes;
        double tolerance;
    } cases[] = {
        {"slower, 10 Hz", nordschleifeDrive, {1.02}, AtPeriod(100), AtPeriod(100), 0.02},
        {"faster, 10 Hz", nordschleifeDrive, {0.97}, AtPeriod(100), AtPeriod(100), 0.02},
        {"25 Hz", nordschleifeDrive, {1.01}, AtPeriod(40), AtPeriod(40), 0.02},
        {"20 s stop mid-lap", nordschleifeDrive, {1.01, 200.0, 20.0}, AtPeriod(100), AtPeriod(100), 0.02},
        {"5 s dropout", nordschleifeDrive, {1.02}, AtPeriod(100), dropout, 0.02},
        {"track through itself", eightDrive, {1.03}, AtPeriod(100), AtPeriod(100), 0.02},
        {"1 Hz", nordschleifeDrive, {1.02}, AtPeriod(1000), AtPeriod(1000), 0.05},
        {"set lap at 1 Hz, lap at 10 Hz", nordschleifeDrive, {1.02}, AtPeriod(1000), AtPeriod(100), 0.05},
    };
    for (const auto& c : cases) {
        const std::vector<double> errors = ErrorsAtWholeSeconds(DeltasOf(*c.drive, c.pace, c.setLapFixes, c.lapFixes));
        ASSERT_GT(errors.size(), 100u) << c.name;
        EXPECT_LE(errors.back(), c.tolerance) << c.name;
    }
}

// One fix whose time jumped (a receiver's time an hour, a minute or some
// seconds off, ahead or back) shows no delta of its own: the read-out keeps
// the delta of the fix before, and the fixes after it go on as before.
TEST_F(PrognoseTest, AFixWhoseTimeJumpedShowsNoDelta) {
    for (const int64_t jumpMs : {kHourMs, -kHourMs, int64_t{60000}, int64_t{18000}, int64_t{-18000}, int64_t{3000}}) {
        Prognose prognose;
        const DriveOnGlobe globe;
        RecordSetLap(prognose, kSetLap1, *nordschleifeDrive, AtPeriod(100), globe.startUtcMs);
        DriveOnGlobe lapGlobe = globe;
        lapGlobe.startUtcMs += kHourMs;
        const RepeatedLap lap = LapOf(*nordschleifeDrive, {1.02});
        prognose.LapStarted(kLap1A, static_cast<double>(lapGlobe.startUtcMs));
        std::vector<GpsFix> fixes = FixesAlong(lap.Path(), AtPeriod(100), lapGlobe);
        // The jumped fix in between, the read-out then still showing the delta of the one before.
        const size_t middle = fixes.size() / 2;
        fixes.insert(fixes.begin() + static_cast<std::ptrdiff_t>(middle), fixes[middle]);
        fixes[middle].utcMs += jumpMs;
        double worst = 0.0;
        int64_t shownUtcMs = 0;
        for (size_t i = 0; i < fixes.size(); ++i) {
            prognose.Add(fixes[i]);
            if (i != middle) shownUtcMs = fixes[i].utcMs;
            if (!prognose.Delta()) continue;
            const double seconds = static_cast<double>(shownUtcMs - lapGlobe.startUtcMs) / 1000.0;
            worst = std::max(worst, std::fabs(*prognose.Delta() - lap.DeltaAt(seconds)));
        }
        EXPECT_LE(worst, 0.05) << jumpMs << " ms";
        EXPECT_TRUE(prognose.Delta()) << jumpMs << " ms";
    }
}

// White position noise of 1 m on both laps: within 0.10 s at the 99th
// percentile, also while the car stands where the track crosses itself.
TEST_F(PrognoseTest, TheDeltaStaysWithinATenthThroughNoise) {
    const std::vector<double> passings = eightDrive->PassingSeconds(kLineDistance);
    const double atTheCrossing = eightDrive->SecondsAt(2.0 * eight->Length()) - passings[1];
    const double stretch = 1.02;
    const struct {
        const char* name;
        const SyntheticDrive* drive;
        LapPace pace;
    } cases[] = {
        {"20 s stop mid-lap", nordschleifeDrive, {stretch, 200.0, 20.0}},
        {"20 s stop on the crossing", eightDrive, {stretch, atTheCrossing - kStopRampSeconds / (2.0 * stretch), 20.0}},
    };
    for (const auto& c : cases) {
        for (const uint64_t seed : {1, 2, 3}) {
            FixOptions setLapFixes = AtPeriod(100), lapFixes = AtPeriod(100);
            setLapFixes.noiseMetres = lapFixes.noiseMetres = 1.0;
            setLapFixes.seed = seed;
            lapFixes.seed = seed + 100;
            const std::vector<double> errors = ErrorsAtWholeSeconds(DeltasOf(*c.drive, c.pace, setLapFixes, lapFixes));
            EXPECT_LE(Percentile(errors, 0.99), 0.10) << c.name << " " << seed;
        }
    }
}

// One drive fix after fix, the laps started where the car passes the line
// between two fixes, as the stopwatch does: the next lap is driven like the
// set lap, so the delta stays on zero, and the distance into it counts from
// the line, not from the set lap's fix before it.
TEST_F(PrognoseTest, ADriveLapAfterLapCountsFromTheLine) {
    const DriveOnGlobe globe;
    FixOptions options = AtPeriod(100);
    options.firstFixMs = 91;  // the line passed between two fixes
    const std::vector<double> passings = nordschleifeDrive->PassingSeconds(kLineDistance);
    const struct {
        double seconds;
        int segment;
    } laps[] = {{passings[1], kSetLap1}, {passings[2], kLap1A}};
    Prognose prognose;
    size_t next = 0;
    double worstDelta = 0.0, worstMetres = 0.0;
    for (const GpsFix& fix : FixesOf(*nordschleifeDrive, options, globe)) {
        const double seconds = static_cast<double>(fix.utcMs - globe.startUtcMs) / 1000.0;
        if (next < std::size(laps) && seconds >= laps[next].seconds) {
            prognose.LapStarted(laps[next].segment, static_cast<double>(globe.startUtcMs) + laps[next].seconds * 1000.0);
            ++next;
        }
        prognose.Add(fix);
        if (next < std::size(laps) || seconds > passings[2] + 300.0) continue;
        ASSERT_TRUE(prognose.Delta()) << seconds;
        worstDelta = std::max(worstDelta, std::fabs(*prognose.Delta()));
        const double truth = nordschleifeDrive->DistanceAt(seconds) - nordschleife->Length() * 2.0 - kLineDistance;
        worstMetres = std::max(worstMetres, std::fabs(prognose.MetresIntoLap() - truth));
    }
    EXPECT_LE(worstDelta, 0.02);
    EXPECT_LE(worstMetres, 1.0);
}

// 1A to 3A follow set lap 1 and 1B to 3B set lap 2; without that set lap's
// trace, outside the confirmation laps and without a position there is no delta.
TEST_F(PrognoseTest, EachConfirmationLapFollowsItsOwnSetLap) {
    const FixOptions fixes = AtPeriod(1000);
    const GpsFix first = FixesAlong(LapOf(*nordschleifeDrive).Path(), fixes).front();
    GpsFix noPosition = first;
    noPosition.valid = false;
    const auto textAfter = [&](Prognose& prognose, int segment, const GpsFix& fix) {
        prognose.LapStarted(segment, static_cast<double>(fix.utcMs));
        prognose.Add(fix);
        return prognose.Text();
    };
    Prognose onlySetLap2;
    RecordSetLap(onlySetLap2, kSetLap2, *nordschleifeDrive, fixes, first.utcMs);
    EXPECT_EQ(textAfter(onlySetLap2, kLap1A, first), "\x96");
    EXPECT_EQ(onlySetLap2.LapName(), nullptr);
    EXPECT_EQ(textAfter(onlySetLap2, kLap1B, first), "=0.00");
    EXPECT_STREQ(onlySetLap2.LapName(), "1B");
    EXPECT_EQ(textAfter(onlySetLap2, kFuelLaps, first), "\x96");
    EXPECT_EQ(textAfter(onlySetLap2, kLap1B, noPosition), "\x96");

    Prognose onlySetLap1;
    RecordSetLap(onlySetLap1, kSetLap1, *nordschleifeDrive, fixes, first.utcMs);
    EXPECT_EQ(textAfter(onlySetLap1, kLap1B, first), "\x96");
    EXPECT_EQ(textAfter(onlySetLap1, kLap1A, first), "=0.00");
    EXPECT_STREQ(onlySetLap1.LapName(), "1A");
}

// A set lap driven again records its trace anew.
TEST_F(PrognoseTest, ASetLapDrivenAgainReplacesItsTrace) {
    const FixOptions fixes = AtPeriod(1000);
    Prognose prognose;
    RecordSetLap(prognose, kSetLap1, *eightDrive, fixes, 0);
    const size_t points = prognose.TraceOf(kSetLap1)->Points().size();
    RecordSetLap(prognose, kSetLap1, *eightDrive, fixes, kHourMs);
    EXPECT_EQ(prognose.TraceOf(kSetLap1)->Points().size(), points);
    EXPECT_TRUE(prognose.TraceOf(kSetLap2)->Points().empty());
}

// The band follows the digits shown, so a limit belongs to the band nearer
// the set lap, and + is slower on both sides of the window and the page.
TEST(PrognoseTextTest, SignAndHundredthsAsTheDeviationsAndTheirBand) {
    const struct {
        std::optional<double> delta;
        const char* text;
        DeltaBand band;
    } cases[] = {
        {std::nullopt, "\x96", DeltaBand::None},
        {0.0, "=0.00", DeltaBand::OnTime},
        {0.0049, "=0.00", DeltaBand::OnTime},
        {-0.0094, "=0.00", DeltaBand::OnTime},
        {0.84, "+0.84", DeltaBand::SlowerFar},
        {-0.32, "-0.32", DeltaBand::Faster},
        {0.32, "+0.32", DeltaBand::Slower},
        {0.10, "+0.10", DeltaBand::OnTime},
        {0.1094, "+0.10", DeltaBand::OnTime},
        {-0.1094, "-0.10", DeltaBand::OnTime},
        {0.11, "+0.11", DeltaBand::Slower},
        {-0.11, "-0.11", DeltaBand::Faster},
        {0.50, "+0.50", DeltaBand::Slower},
        {-0.50, "-0.50", DeltaBand::Faster},
        {-0.5094, "-0.50", DeltaBand::Faster},
        {0.51, "+0.51", DeltaBand::SlowerFar},
        {-0.51, "-0.51", DeltaBand::FasterFar},
        {-12.345, "-12.34", DeltaBand::FasterFar},
        {125.0, "+125.00", DeltaBand::SlowerFar},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrognoseText(c.delta), c.text) << c.text;
        EXPECT_EQ(DeltaBandOf(c.delta), c.band) << c.text;
    }
}

}  // namespace
}  // namespace lapwatch::test
