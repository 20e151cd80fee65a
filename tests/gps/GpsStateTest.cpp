// The receiver's state as the caption names it, from the fixes as they come.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gps/GpsTiming.h"
#include "gps/ReceiverLink.h"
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
    timing.SetLink({GpsLinkStatus::Open});  // as the reader says it with the first sentence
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

GpsLinkStatus Link(GpsLinkStatus::PortState port, bool silent = false, bool notNmea = false) {
    GpsLinkStatus link;
    link.port = port;
    link.silent = silent;
    link.notNmea = notNmea;
    return link;
}

// Until the reader has judged the port the caption waits, rather than saying
// what may be wrong; without a position for three seconds there is no fix.
TEST(GpsStateTest, WaitsForThePortThenSaysNoFix) {
    GpsTiming timing(Line());
    EXPECT_EQ(GpsStateText(timing.StateAt(0, 3)), "GPS: warte auf COM3") << "before the reader's word";
    timing.SetLink(Link(GpsLinkStatus::Open));
    EXPECT_EQ(GpsStateText(timing.StateAt(0, 3)), "GPS: kein Fix") << "before the first sentence";
    const int64_t last = FeedFixes(timing, 100, 0);
    EXPECT_EQ(GpsStateText(timing.StateAt(last + 3000, 3)), "GPS 10 Hz");
    EXPECT_EQ(GpsStateText(timing.StateAt(last + 3001, 3)), "GPS: kein Fix");
}

// What the port does says more than the fixes before it: each fault its own text.
TEST(GpsStateTest, ThePortsFaultsSayMoreThanTheFixes) {
    const struct {
        GpsLinkStatus link;
        int port;
        const char* text;
    } cases[] = {
        {Link(GpsLinkStatus::Opening), 5, "GPS: warte auf COM5"},
        {Link(GpsLinkStatus::Missing), 3, "GPS: COM3 fehlt"},
        {Link(GpsLinkStatus::Missing), 256, "GPS: COM256 fehlt"},
        {Link(GpsLinkStatus::Taken), 5, "GPS: COM5 belegt"},
        {Link(GpsLinkStatus::Open, true), 5, "GPS: COM5 stumm"},
        {Link(GpsLinkStatus::Open, false, true), 5, "GPS: kein NMEA, suche Baudrate"},
        {Link(GpsLinkStatus::Open), 5, "GPS 10 Hz"},
    };
    for (const auto& c : cases) {
        GpsTiming timing(Line());
        const int64_t last = FeedFixes(timing, 100, 0);
        timing.SetLink(c.link);
        EXPECT_EQ(GpsStateText(timing.StateAt(last, c.port)), c.text);
    }
}

// The rate names the baud rate the reader found and what the set-up did, in that order.
TEST(GpsStateTest, TheRateNamesTheFoundBaudRateAndTheSetup) {
    const struct {
        int foundBaud;
        SetupOutcome setup;
        ReceiverMaker maker;
        const char* text;
    } cases[] = {
        {9600, SetupOutcome::Off, ReceiverMaker::Unknown, "GPS 10 Hz \xB7 9600 Bd"},
        {0, SetupOutcome::Running, ReceiverMaker::Ublox, "GPS 10 Hz"},
        {0, SetupOutcome::Done, ReceiverMaker::Ublox, "GPS 10 Hz \xB7 u-blox eingestellt"},
        {0, SetupOutcome::Done, ReceiverMaker::MediaTek, "GPS 10 Hz \xB7 MediaTek eingestellt"},
        {0, SetupOutcome::Refused, ReceiverMaker::MediaTek, "GPS 10 Hz \xB7 MediaTek nicht eingestellt"},
        {0, SetupOutcome::NoAnswer, ReceiverMaker::Ublox, "GPS 10 Hz \xB7 u-blox nicht eingestellt"},
        {0, SetupOutcome::Unknown, ReceiverMaker::Unknown, "GPS 10 Hz \xB7 Empf\xE4nger unbekannt"},
        {38400, SetupOutcome::Done, ReceiverMaker::Ublox, "GPS 10 Hz \xB7 38400 Bd \xB7 u-blox eingestellt"},
    };
    for (const auto& c : cases) {
        GpsTiming timing(Line());
        const int64_t last = FeedFixes(timing, 100, 0);
        GpsLinkStatus link = Link(GpsLinkStatus::Open);
        link.foundBaud = c.foundBaud;
        link.setup = c.setup;
        link.maker = c.maker;
        timing.SetLink(link);
        EXPECT_EQ(GpsStateText(timing.StateAt(last, 3)), c.text);
    }
}

// Without a line the caption says so, once there are fixes: the next press
// with a fix sets it. No port and no fix say more.
TEST(GpsStateTest, NoLineIsSaidWhileTheReceiverHasFixes) {
    GpsTiming timing(std::nullopt);
    timing.SetLink(Link(GpsLinkStatus::Open));
    EXPECT_EQ(GpsStateText(timing.StateAt(0, 3)), "GPS: kein Fix");
    const int64_t last = FeedFixes(timing, 100, 0);
    EXPECT_EQ(GpsStateText(timing.StateAt(last, 3)), "keine Linie");
    EXPECT_EQ(GpsStateText(timing.StateAt(last + 3001, 3)), "GPS: kein Fix");
    timing.SetLink(Link(GpsLinkStatus::Missing));
    EXPECT_EQ(GpsStateText(timing.StateAt(last, 3)), "GPS: COM3 fehlt");
}

// Timing is lost when the port is gone or silent, or no position came for
// longer than a crossing is bridged over and its deciding fix may be late.
TEST(GpsStateTest, TimingIsLostWithThePortOrTheFixes) {
    const struct {
        const char* name;
        GpsLinkStatus link;
        int64_t afterLastMs;
        bool lost;
    } cases[] = {
        {"fixes", Link(GpsLinkStatus::Open), 0, false},
        {"a gap bridged over", Link(GpsLinkStatus::Open), 2500, false},
        {"a gap too long", Link(GpsLinkStatus::Open), 2501, true},
        {"the port gone", Link(GpsLinkStatus::Missing), 0, true},
        {"the port taken", Link(GpsLinkStatus::Taken), 0, true},
        {"silent", Link(GpsLinkStatus::Open, true), 0, true},
    };
    for (const auto& c : cases) {
        GpsTiming timing(Line());
        const int64_t last = FeedFixes(timing, 100, 0);
        timing.SetLink(c.link);
        EXPECT_EQ(timing.IsLost(last + c.afterLastMs), c.lost) << c.name;
    }
    EXPECT_TRUE(GpsTiming(Line()).IsLost(0)) << "before the first fix";
}

}  // namespace
}  // namespace lapwatch::test
