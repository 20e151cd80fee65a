// The receiver's state as the caption names it, from the fixes as they come.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gps/GpsTiming.h"
#include "tests/support/SyntheticDrive.h"

namespace lapwatch::test {
namespace {

constexpr int64_t kDelayMs = 50;

const SyntheticTrack& Track() {
    static const SyntheticTrack track;
    return track;
}

// A line across the track, which the drive's first seconds do not reach.
TimingLineEnds Line() {
    const LineEnds ends = LineAcross(Track(), 1000.0);
    return {ends.end1, ends.end2};
}

// The fixes of the drive's first seconds at a rate, some left out; returns
// the clock at the last one's arrival.
int64_t FeedFixes(GpsTiming& timing, int periodMs, int leaveOutEvery) {
    static const SyntheticDrive drive(Track(), 1);
    const DriveOnGlobe globe;
    FixOptions options;
    options.periodMs = periodMs;
    std::vector<GpsCrossing> crossings;
    int64_t arrival = 0;
    int index = 0;
    for (const GpsFix& fix : FixesOf(drive, options, globe)) {
        if (fix.utcMs - globe.startUtcMs > 12000) break;
        if (leaveOutEvery != 0 && ++index % leaveOutEvery == 0) continue;
        arrival = fix.utcMs - globe.startUtcMs + kDelayMs;
        const std::string text = NmeaOf({fix});
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start) + 1;
            timing.Add(std::string_view(text).substr(start, end - start), arrival, crossings);
            start = end;
        }
    }
    return arrival;
}

// The rate is the receiver's, whole fixes a second, also when it skips some.
TEST(GpsStateTest, TheRateIsTheReceiversWhateverItSkips) {
    const struct {
        int periodMs;
        const char* text;
    } cases[] = {
        {1000, "GPS 1 Hz"}, {500, "GPS 2 Hz"}, {200, "GPS 5 Hz"}, {100, "GPS 10 Hz"}, {50, "GPS 20 Hz"}, {40, "GPS 25 Hz"},
    };
    for (const auto& c : cases) {
        for (const int leaveOutEvery : {0, 3, 5}) {
            GpsTiming timing(Line());
            const int64_t last = FeedFixes(timing, c.periodMs, leaveOutEvery);
            EXPECT_EQ(GpsStateText(timing.StateAt(last, 3)), c.text) << c.periodMs << " ms, every " << leaveOutEvery;
        }
    }
}

// A port gone says the most; without a position for three seconds there is no fix.
TEST(GpsStateTest, NoPortAndNoFixAreSaid) {
    GpsTiming timing(Line());
    EXPECT_EQ(GpsStateText(timing.StateAt(0, 3)), "GPS: kein Fix") << "before the first sentence";
    const int64_t last = FeedFixes(timing, 100, 0);
    EXPECT_EQ(GpsStateText(timing.StateAt(last + 3000, 3)), "GPS 10 Hz");
    EXPECT_EQ(GpsStateText(timing.StateAt(last + 3001, 3)), "GPS: kein Fix");
    timing.SetPortPresent(false);
    EXPECT_EQ(GpsStateText(timing.StateAt(last, 3)), "GPS: COM3 fehlt");
    EXPECT_EQ(GpsStateText(timing.StateAt(last, 256)), "GPS: COM256 fehlt");
}

// Without a line the caption says so, once there are fixes: the next press
// with a fix sets it. No port and no fix say more.
TEST(GpsStateTest, NoLineIsSaidWhileTheReceiverHasFixes) {
    GpsTiming timing(std::nullopt);
    EXPECT_EQ(GpsStateText(timing.StateAt(0, 3)), "GPS: kein Fix");
    const int64_t last = FeedFixes(timing, 100, 0);
    EXPECT_EQ(GpsStateText(timing.StateAt(last, 3)), "keine Linie");
    EXPECT_EQ(GpsStateText(timing.StateAt(last + 3001, 3)), "GPS: kein Fix");
    timing.SetPortPresent(false);
    EXPECT_EQ(GpsStateText(timing.StateAt(last, 3)), "GPS: COM3 fehlt");
}

}  // namespace
}  // namespace lapwatch::test
