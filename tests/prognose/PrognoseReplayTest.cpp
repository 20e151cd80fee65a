// The Prognose of a recorded drive through the stopwatch: the replay tool
// prints it at each whole second of a confirmation lap.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "replay/Replay.h"
#include "tests/support/SyntheticDrive.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

// A press on the first lap sets the line; the second lap is set lap 1 and
// the third and the rest of the fourth, driven alike, confirmation laps 1A and 2A.
TEST(PrognoseReplayTest, PrintsTheDeltaAtEachWholeSecondOfAConfirmationLap) {
    ScopedWorkingDirectory directory;
    WriteFile("stopwatch.ini", "[init]\r\nlogging=0\r\nkeylock=0");
    const SyntheticTrack track;
    const SyntheticDrive drive(track, 4);
    FixOptions options;
    options.periodMs = 100;
    std::istringstream nmea(NmeaOf(FixesOf(drive, options)));
    const std::vector<double> passings = drive.PassingSeconds(500.0);
    std::istringstream keys(std::to_string(std::lround(passings[0] * 1000.0)) + "\n");
    DriveReplayOptions replay;
    replay.keys = &keys;
    std::ostringstream out, err;
    ASSERT_EQ(RunDriveReplay(nmea, replay, out, err, {}), 0) << err.str();

    std::istringstream lines(out.str());
    std::string line;
    long long expectedSecond = std::lround(std::ceil(passings[2]));
    int printed1A = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("Prognose ", 0) != 0) continue;
        double seconds = 0.0, delta = 0.0;
        char lap[3] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "Prognose %lf %2s %*c%lf", &seconds, lap, &delta), 3) << line;
        EXPECT_EQ(seconds, static_cast<double>(expectedSecond++)) << line;
        EXPECT_STREQ(lap, seconds < passings[3] ? "1A" : "2A") << line;
        EXPECT_LE(delta, 0.02) << line;
        printed1A += std::string(lap) == "1A";
    }
    EXPECT_EQ(expectedSecond, std::lround(std::floor(drive.Duration())) + 1);
    EXPECT_EQ(printed1A, std::lround(std::floor(passings[3])) - std::lround(std::ceil(passings[2])) + 1);
}

}  // namespace
}  // namespace lapwatch::test
