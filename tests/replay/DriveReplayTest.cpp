// lapwatch-replay on a receiver's recorded sentences: the fixes it prints, and
// a drive run through the stopwatch with key events in between.

#include <gtest/gtest.h>

#include <sstream>

#include "gps/GpsSettings.h"
#include "replay/Replay.h"
#include "tests/support/SyntheticDrive.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

TEST(DriveReplayTest, PrintsEachFixOnALine) {
    const struct {
        const char* what;
        const char* nmea;
        const char* fixes;
    } cases[] = {
        {"RMC and GGA of one time are one fix",
         "$GNRMC,143444.28,A,5020.1234567,N,00656.7654321,E,125.500,271.33,090605,,,A*77\r\n"
         "$GPGGA,143444.28,5020.1234567,N,00656.7654321,E,1,08,0.9,545.4,M,46.9,M,,*6C\r\n",
         "2005-06-09T14:34:44.280Z\t50.3353909\t6.9460905\t64.563\t271.33\n"},
        {"no fix yet", "$GBRMC,101010.10,V,,,,,,,050126,,,N*6F\n", "2026-01-05T10:10:10.100Z\t-\t-\t-\t-\n"},
        {"GGA alone across midnight, without a date, speed and course from the positions",
         "$GPGGA,235959.90,5020.1001,N,00656.7001,E,1,10,0.8,600.0,M,47.0,M,,*6C\n"
         "garbage\n"
         "$GPGGA,000000.00,5020.1002,N,00656.7002,E,1,10,0.8,600.0,M,47.0,M,,*64\n",
         "1970-01-01T23:59:59.900Z\t50.3350017\t6.9450017\t-\t-\n"
         "1970-01-02T00:00:00.000Z\t50.3350033\t6.9450033\t2.201\t32.62\n"},
    };
    for (const auto& c : cases) {
        std::istringstream nmea(c.nmea);
        std::ostringstream out;
        PrintNmeaFixes(nmea, out);
        EXPECT_EQ(out.str(), c.fixes) << c.what;
    }
}

// A recorded drive with the first press given as a key event: the crossings
// after it take time, each printed with the read-outs it changed.
TEST(DriveReplayTest, RunsTheStopwatchOnARecordedDrive) {
    ScopedWorkingDirectory directory;
    const SyntheticTrack track;
    const SyntheticDrive drive(track, 3);
    const DriveOnGlobe globe;
    const LineEnds ends = LineAcross(track, 1000.0, globe);
    WriteFile("stopwatch.ini", "[init]\r\nlogging=0\r\nkeylock=0\r\n\r\n[gps]\r\nline=" + LineText({ends.end1, ends.end2}));
    FixOptions options;
    options.periodMs = 200;
    const std::vector<GpsFix> fixes = FixesOf(drive, options, globe);
    const std::vector<double> crossings = drive.PassingSeconds(1000.0);

    std::istringstream nmea(NmeaOf(fixes));
    // Milliseconds since the drive's first sentence; the sentences arrive 50 ms after their time.
    std::istringstream keys(std::to_string(std::llround(crossings[0] * 1000.0) + 50) + " take\n");
    std::ostringstream out, err;
    DriveReplayOptions replay;
    replay.keys = &keys;
    ASSERT_EQ(RunDriveReplay(nmea, replay, out, err, {}), 0) << err.str();
    const std::string printed = out.str();
    EXPECT_NE(printed.find(" take\nm_nCurLap=1\n"), std::string::npos) << printed;
    const size_t first = printed.find(" crossing\nm_nCurLap=2\nm_strIntroLap=");
    ASSERT_NE(first, std::string::npos) << printed;
    EXPECT_NE(printed.find(" crossing\nm_nCurLap=3\n", first), std::string::npos) << printed;

    // Bad key events: named by their line, nothing runs.
    std::istringstream again(NmeaOf(fixes)), badKeys("12 jump\n");
    replay.keys = &badKeys;
    std::ostringstream none, complaint;
    EXPECT_EQ(RunDriveReplay(again, replay, none, complaint, {}), 2);
    EXPECT_TRUE(none.str().empty());
    EXPECT_NE(complaint.str().find("line 1"), std::string::npos);
}

}  // namespace
}  // namespace lapwatch::test
