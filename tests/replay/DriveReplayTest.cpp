// lapwatch-replay on a receiver's recorded sentences: the fixes it prints, and
// a drive run through the stopwatch with key events in between.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "gps/GpsSettings.h"
#include "gps/Nmea.h"
#include "log/GpsLog.h"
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

// Every sentence of a text, each given to reshape with its line end.
std::string Reshaped(const std::string& nmea, const std::function<std::string(const std::string&)>& reshape) {
    std::string text;
    for (size_t start = 0, end; (end = nmea.find("\r\n", start)) != std::string::npos; start = end + 2)
        text += reshape(nmea.substr(start, end - start));
    return text;
}

struct RecordShape {
    const char* what;
    std::function<std::string(const std::string&)> reshape;
};

const RecordShape kRecordShapes[] = {
    {"CR LF", [](const std::string& s) { return s + "\r\n"; }},
    {"LF only", [](const std::string& s) { return s + "\n"; }},
    {"CR only", [](const std::string& s) { return s + "\r"; }},
    {"bytes before $", [](const std::string& s) { return "\x1b[2J;" + s + "\r\n"; }},
    {"binary garbage between sentences",
     [](const std::string& s) { return s + std::string("\r\n\x00\xFF\xB5\x62\x01\x07\r\n", 10); }},
};

// The replay reads a record as the program reads the port: whatever the line
// ends and whatever lies between the sentences, the drive takes the same
// times, and the record it writes holds the whole sentences alone.
TEST(DriveReplayTest, ReadsTheRecordAsTheProgramReadsThePort) {
    const SyntheticTrack track;
    const SyntheticDrive drive(track, 3);
    const DriveOnGlobe globe;
    const LineEnds ends = LineAcross(track, 1000.0, globe);
    FixOptions options;
    options.periodMs = 200;
    const std::string clean = NmeaOf(FixesOf(drive, options, globe));
    const std::string keys = std::to_string(std::llround(drive.PassingSeconds(1000.0)[0] * 1000.0) + 50) + " take\n";
    const auto replay = [&](const std::string& nmea, std::string& record) {
        ScopedWorkingDirectory directory;
        WriteFile("stopwatch.ini", "[init]\r\nlogging=1\r\nkeylock=0\r\n\r\n[gps]\r\nline=" + LineText({ends.end1, ends.end2}));
        std::istringstream in(nmea), keyEvents(keys);
        std::ostringstream out, err;
        DriveReplayOptions replayOptions;
        replayOptions.keys = &keyEvents;
        EXPECT_EQ(RunDriveReplay(in, replayOptions, out, err, {}), 0) << err.str();
        record = ReadFile(kGpsLogFileName);
        return out.str();
    };
    std::string cleanRecord;
    const std::string cleanOut = replay(clean, cleanRecord);
    ASSERT_NE(cleanOut.find(" crossing\nm_nCurLap=3\n"), std::string::npos) << cleanOut;
    ASSERT_NE(cleanRecord.find("$GNRMC"), std::string::npos);
    for (const RecordShape& shape : kRecordShapes) {
        std::string record;
        const std::string out = replay(Reshaped(clean, shape.reshape), record);
        EXPECT_TRUE(out == cleanOut) << shape.what;
        EXPECT_TRUE(record == cleanRecord) << shape.what;
        std::istringstream fixes(Reshaped(clean, shape.reshape)), cleanFixes(clean);
        std::ostringstream printed, cleanPrinted;
        PrintNmeaFixes(fixes, printed);
        PrintNmeaFixes(cleanFixes, cleanPrinted);
        EXPECT_TRUE(printed.str() == cleanPrinted.str()) << shape.what;
    }
}

// The drive as the stopwatch's clock saw its sentences arrive, at the pace of
// the receiver's time but whatever time of day the receiver gives.
struct StampedDrive {
    StampedDrive() : ends(LineAcross(track, 1000.0, DriveOnGlobe{})) {
        WriteFile("stopwatch.ini", "[init]\r\nlogging=0\r\nkeylock=0\r\n\r\n[gps]\r\nline=" + LineText({ends.end1, ends.end2}));
    }
    std::string Arrivals(int64_t receiverOffMs) const {
        DriveOnGlobe globe;
        globe.startUtcMs += receiverOffMs;
        FixOptions options;
        options.periodMs = 200;
        const std::string nmea = NmeaOf(FixesOf(drive, options, globe));
        std::string arrivals;
        std::optional<int32_t> first;
        for (size_t start = 0, end; (end = nmea.find("\r\n", start)) != std::string::npos; start = end + 2) {
            const std::string sentence = nmea.substr(start, end - start);
            NmeaSentence read;
            EXPECT_EQ(ReadNmeaSentence(sentence, read), NmeaResult::Read) << sentence;
            if (!first) first = read.timeOfDayMs;
            arrivals += std::to_string(read.timeOfDayMs - *first) + "\t" + sentence + "\r\n";
        }
        return arrivals;
    }
    std::string Keys() const { return std::to_string(std::llround(drive.PassingSeconds(1000.0)[0] * 1000.0)) + " take\n"; }

    ScopedWorkingDirectory directory;
    SyntheticTrack track;
    SyntheticDrive drive{track, 3};
    LineEnds ends;
};

struct StampedRun {
    int status;
    std::string out;
    std::string err;
};

StampedRun RunStamped(const std::string& arrivals, const std::string& keys) {
    std::istringstream in(arrivals), keyEvents(keys);
    std::ostringstream out, err;
    const int status = RunArrivalsReplay(in, &keyEvents, out, err, {});
    return {status, out.str(), err.str()};
}

// The stamps, not the receiver's time of day, say when a sentence arrives:
// a receiver hours off the PC's clock takes the same times.
TEST(DriveReplayTest, SentencesArriveWhenTheirStampsSay) {
    const StampedDrive drive;
    const StampedRun asTheReceiver = RunStamped(drive.Arrivals(0), drive.Keys());
    ASSERT_EQ(asTheReceiver.status, 0) << asTheReceiver.err;
    EXPECT_NE(asTheReceiver.out.find(" take\nm_nCurLap=1\n"), std::string::npos) << asTheReceiver.out;
    EXPECT_NE(asTheReceiver.out.find(" crossing\nm_nCurLap=3\n"), std::string::npos) << asTheReceiver.out;
    const std::string commented = "# drive\r\n\r\n" + drive.Arrivals(3 * 3600000 + 17000);
    const StampedRun hoursOff = RunStamped(commented, drive.Keys());
    ASSERT_EQ(hoursOff.status, 0) << hoursOff.err;
    EXPECT_TRUE(hoursOff.out == asTheReceiver.out);
}

// The input ends while a press near the line waits for the fix that would
// decide it: the clock decides it at its deadline, and the press takes its time.
TEST(DriveReplayTest, APressStillWaitingWhenTheInputEndsIsDecided) {
    const StampedDrive drive;
    const long long pressMs = std::llround(drive.drive.PassingSeconds(1000.0)[1] * 1000.0) - 300;
    std::istringstream all(drive.Arrivals(0));
    std::string untilThePress;
    for (std::string line; std::getline(all, line) && std::stoll(line) <= pressMs;) untilThePress += line + "\n";
    const StampedRun run = RunStamped(untilThePress, drive.Keys() + std::to_string(pressMs) + " take\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(" press decided\nm_nCurLap=2\n"), std::string::npos) << run.out;
}

// Bad arrivals are named by their line, and nothing runs.
TEST(DriveReplayTest, BadArrivalsAreNamedByTheirLine) {
    const StampedDrive drive;
    const std::string good = drive.Arrivals(0);
    const std::string first = good.substr(0, good.find('\n') + 1);
    const std::string sentence = first.substr(first.find('\t') + 1, first.find('\r') - first.find('\t') - 1);
    const struct {
        const char* what;
        std::string arrivals;
        const char* complaint;
    } cases[] = {
        {"no tab", "0 " + sentence + "\n", "line 1: expected"},
        {"no instant", "\t" + sentence + "\n", "line 1: expected"},
        {"a negative instant", first + "-5\t" + sentence + "\n", "line 2: expected"},
        {"the first not at 0", "# late\n20\t" + sentence + "\n", "line 2: the first instant must be 0"},
        {"going back", first + "200\t" + sentence + "\n100\t" + sentence + "\n", "line 3: instant 100 goes back"},
        {"beyond the latest", first + "999999999999\t" + sentence + "\n", "line 2: instant 999999999999 lies beyond"},
        {"no sentence", first + "100\tgarbage\n", "line 2: expected"},
        {"bytes before $", first + "100\tx" + sentence + "\n", "line 2: expected"},
        {"two sentences", first + "100\t" + sentence + sentence + "\n", "line 2: expected"},
        {"a control byte", first + "100\t" + sentence + "\x1b\n", "line 2: expected \"<milliseconds>\\t<sentence>\", got \"100\\x09$"},
        {"nothing after the tab", first + "100\t\n", "line 2: expected"},
    };
    for (const auto& c : cases) {
        const StampedRun run = RunStamped(c.arrivals + good, drive.Keys());
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_TRUE(run.out.empty()) << c.what << ": " << run.out;
        EXPECT_NE(run.err.find(c.complaint), std::string::npos) << c.what << ": " << run.err;
    }
}

}  // namespace
}  // namespace lapwatch::test
