/*
 * Checks the NMEA path in three stages: single lines through ReadNmeaSentence, byte streams
 * through NmeaSplitter, and runs of sentences through GpsFixReader, which joins them by time of
 * day into dated fixes. The reader's tests share constant sentences that step by tenths of a
 * second across New Year 2027, so midnight, dates and order are checked on the same data. Splitter
 * and reader keep state between calls, so the tables start a new one for each case. After the last
 * sentence, the reader needs Finish to give up a fix that is still open.
 */
#include "gps/Nmea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gps/Crossing.h"

namespace lapwatch::test {
namespace {

constexpr int64_t kDayMs = 86400000;
constexpr double kKnot = 1852.0 / 3600.0;
constexpr double kUnknown = -999.0;  // in the table: the field must be unknown

// Turns an empty optional into kUnknown, so that one EXPECT_NEAR covers both: unknown against
// unknown differs by 0 and passes, a value where none belongs is off by hundreds and fails.
double Or(const std::optional<double>& value) { return value ? *value : kUnknown; }

// Sentences as receivers send them, each with what it must read as.
TEST(NmeaSentenceTest, ReadsRmcAndGgaOfEveryTalker) {
    // How the expected numbers follow from the text: 123519 is 12 * 3600 + 35 * 60 + 19 = 45319 s,
    // so 45319000 ms; 4807.038 is 48 degrees and 7.038 minutes, 48 + 7.038 / 60 = 48.1173; 230394
    // is 23 March 1994, 8847 days after 1 January 1970. S and W make the value negative.
    const struct {
        const char* line;
        NmeaSentence::Type type;
        int32_t timeOfDayMs;
        int32_t days;  // -1: no date
        bool valid;
        double latitude, longitude, speedMs, courseDeg;
    } cases[] = {
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", NmeaSentence::Type::Rmc, 45319000,
         8847, true, 48.1173, 11.0 + 31.0 / 60, 22.4 * kKnot, 84.4},
        // Seven decimals of minutes, hundredths of a second, mode field.
        {"$GNRMC,143444.28,A,5020.1234567,N,00656.7654321,E,125.500,271.33,090605,,,A*77\r\n",
         NmeaSentence::Type::Rmc, 52484280, 12943, true, 50.0 + 20.1234567 / 60, 6.0 + 56.7654321 / 60, 125.5 * kKnot,
         271.33},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", NmeaSentence::Type::Gga, 45319000, -1,
         true, 48.1173, 11.0 + 31.0 / 60, kUnknown, kUnknown},
        // Southern hemisphere, milliseconds, a standing car without a course.
        {"$GLRMC,235959.999,A,3352.1280,S,15112.5647,E,0.000,,311299,,,A*42", NmeaSentence::Type::Rmc, 86399999,
         10956, true, -(33.0 + 52.128 / 60), 151.0 + 12.5647 / 60, 0.0, kUnknown},
        // Western hemisphere, tenths, a lower-case checksum.
        {"$GAGGA,000000.0,5020.12345,N,00656.76543,W,2,12,0.7,620.1,M,47.0,M,,*5e", NmeaSentence::Type::Gga, 0, -1,
         true, 50.0 + 20.12345 / 60, -(6.0 + 56.76543 / 60), kUnknown, kUnknown},
        // No fix yet: the time and date come, the rest is empty.
        {"$GBRMC,101010.10,V,,,,,,,050126,,,N*6F", NmeaSentence::Type::Rmc, 36610100, 20458, false, kUnknown,
         kUnknown, kUnknown, kUnknown},
        {"$BDGGA,101010.10,,,,,0,00,99.9,,M,,M,,*4E", NmeaSentence::Type::Gga, 36610100, -1, false, kUnknown,
         kUnknown, kUnknown, kUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        NmeaSentence sentence;
        ASSERT_EQ(ReadNmeaSentence(c.line, sentence), NmeaResult::Read);
        EXPECT_EQ(sentence.type, c.type);
        EXPECT_EQ(sentence.timeOfDayMs, c.timeOfDayMs);
        EXPECT_EQ(sentence.daysSince1970 ? *sentence.daysSince1970 : -1, c.days);
        EXPECT_EQ(sentence.valid, c.valid);
        // A nanodegree is 0.1 mm: seven decimals of minutes keep their worth.
        EXPECT_NEAR(Or(sentence.latitude), c.latitude, 1e-9);
        EXPECT_NEAR(Or(sentence.longitude), c.longitude, 1e-9);
        EXPECT_NEAR(Or(sentence.speedMs), c.speedMs, 1e-9);
        EXPECT_NEAR(Or(sentence.courseDeg), c.courseDeg, 1e-9);
    }
}

TEST(NmeaSentenceTest, SkipsWhatItDoesNotUseAndRefusesWhatIsBroken) {
    // The rows with a bad field carry a checksum that matches the altered text, so it is the field
    // that gets them refused: 256000 in place of 123519 changes the checksum from 6A to 66. The
    // rows with no checksum, a wrong digit or the non-hex G fail at the checksum itself. $*00 has
    // an empty body, whose XOR is 0, so it is well formed and only skipped.
    const struct {
        const char* line;
        NmeaResult result;
    } cases[] = {
        {"$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74", NmeaResult::Skipped},
        {"$GPGGA,,,,,,0,00,99.99,,,,,,*48", NmeaResult::Skipped},  // not even a time yet
        {"$PUBX,00*33", NmeaResult::Skipped},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", NmeaResult::Broken},  // no checksum
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B", NmeaResult::Broken},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6G", NmeaResult::Broken},
        {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", NmeaResult::Broken},
        {"$GPRMC,256000,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*66", NmeaResult::Broken},  // hour 25
        {"$GPRMC,123519,A,4807.038,X,01131.000,E,022.4,084.4,230394,003.1,W*7C", NmeaResult::Broken},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,330394,003.1,W*6B", NmeaResult::Broken},  // month 3?
        {"$GPRMC,123519.1234,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*40", NmeaResult::Broken},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,22.4.1,084.4,230394,003.1,W*45", NmeaResult::Broken},
        {"$GPRMC,123519,A,4807.038,N*57", NmeaResult::Broken},  // cut short
        {"$GPRMC,123519,A,4867.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6C", NmeaResult::Broken},  // 67 minutes
        {"$*00", NmeaResult::Skipped},
        {"", NmeaResult::Broken},
        {"$", NmeaResult::Broken},
    };
    for (const auto& c : cases) {
        NmeaSentence sentence;
        EXPECT_EQ(ReadNmeaSentence(c.line, sentence), c.result) << c.line;
    }
}

// Calls Next until it has no further whole sentence to give. A sentence begun stays with the
// splitter, so a stream that comes in pieces needs the same splitter for each piece.
std::vector<std::string> SplitAll(NmeaSplitter& splitter, std::string_view bytes) {
    std::vector<std::string> sentences;
    std::string sentence;
    while (splitter.Next(bytes, sentence)) sentences.push_back(sentence);
    return sentences;
}

TEST(NmeaSplitterTest, CutsSentencesAndCountsWhatLiesBetween) {
    const std::string rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
    // The length is given because the last byte is a NUL, at which a plain C string would end, one
    // byte short.
    const std::string binary("\xB5\x62\x01\x07\x5C\x00", 6);  // a binary protocol's frame start
    const struct {
        const char* what;
        std::string bytes;
        size_t sentences;
        // Bytes that belong to no sentence, line ends not counted: the partial line of 68 - 30 =
        // 38 characters drops 38, not 40, and the overlong one its $ and 200 letters, 201. A
        // sentence unfinished at the end is not dropped, since its rest may still come.
        uint64_t dropped;
    } cases[] = {
        {"CR LF", rmc + "\r\n" + rmc + "\r\n", 2, 0},
        {"LF alone", rmc + "\n", 1, 0},
        {"binary before", binary + rmc + "\r\n", 1, binary.size()},
        {"binary inside", rmc.substr(0, 20) + binary + rmc + "\r\n", 1, 20 + binary.size()},
        {"partial line after a reset", rmc.substr(30) + "\r\n" + rmc + "\r\n", 1, rmc.size() - 30},
        {"cut by another sentence", rmc.substr(0, 30) + rmc + "\r\n", 1, 30},
        {"too long", "$" + std::string(200, 'A') + "\r\n" + rmc + "\r\n", 1, 201},
        {"unfinished at the end", rmc + "\r\n" + rmc.substr(0, 10), 1, 0},
    };
    for (const auto& c : cases) {
        NmeaSplitter splitter;
        const std::vector<std::string> sentences = SplitAll(splitter, c.bytes);
        EXPECT_EQ(sentences.size(), c.sentences) << c.what;
        for (const std::string& sentence : sentences) EXPECT_EQ(sentence, rmc) << c.what;
        EXPECT_EQ(splitter.DroppedBytes(), c.dropped) << c.what;

        // However the bytes arrive, one at a time, the sentences are the same.
        NmeaSplitter byByte;
        size_t count = 0;
        for (char byte : c.bytes) count += SplitAll(byByte, std::string_view(&byte, 1)).size();
        EXPECT_EQ(count, c.sentences) << c.what;
    }
}

// Runs the lines through one reader that is given no PC clock, so a run without RMC stays without
// a date. Finish comes before the counts are taken, and gives the fix still waiting for the rest
// of its epoch.
std::vector<GpsFix> FixesOf(const std::vector<const char*>& lines, NmeaCounts* counts = nullptr) {
    GpsFixReader reader;
    std::vector<GpsFix> fixes;
    for (const char* line : lines) reader.Add(line, fixes);
    reader.Finish(fixes);
    if (counts) *counts = reader.Counts();
    return fixes;
}

// The names hold the time of day to a tenth: 2359598 is 23:59:59.80. From one to the next the
// position moves 0.0001 minutes north and east, about 0.22 m in 0.1 s or 2.2 m/s, while RMC claims
// 100 knots, 51.4 m/s. So a speed read from RMC can't be mistaken for one worked out from
// positions.
constexpr char kGga2359598[] = "$GPGGA,235959.80,5020.1000,N,00656.7000,E,1,10,0.8,600.0,M,47.0,M,,*6D";
constexpr char kGga2359599[] = "$GPGGA,235959.90,5020.1001,N,00656.7001,E,1,10,0.8,600.0,M,47.0,M,,*6C";
constexpr char kGga0000000[] = "$GPGGA,000000.00,5020.1002,N,00656.7002,E,1,10,0.8,600.0,M,47.0,M,,*64";
constexpr char kGga0000001[] = "$GPGGA,000000.10,5020.1003,N,00656.7003,E,1,10,0.8,600.0,M,47.0,M,,*65";
constexpr char kRmc2359598[] = "$GPRMC,235959.80,A,5020.1000,N,00656.7000,E,100.0,90.0,311226,,,A*6E";
constexpr char kRmc2359599[] = "$GPRMC,235959.90,A,5020.1001,N,00656.7001,E,100.0,90.0,311226,,,A*6F";
constexpr char kRmc0000000[] = "$GNRMC,000000.00,A,5020.1002,N,00656.7002,E,100.0,90.0,010127,,,A*79";
// 57 years of 365 days and 14 leap days make 20819 days. Expected times are offsets from this
// midnight: 23:59:59.80 is -200 ms.
constexpr int64_t kNewYear2027Ms = 20819 * kDayMs;

TEST(GpsFixReaderTest, SentencesOfOneTimeOfDayAreOneFix) {
    // GGA first: its position, and the speed and course that only RMC has.
    const std::vector<GpsFix> fixes = FixesOf({kGga2359598, kRmc2359598, kGga2359599, kRmc2359599});
    ASSERT_EQ(fixes.size(), 2u);
    EXPECT_EQ(fixes[0].utcMs, kNewYear2027Ms - 200);
    EXPECT_EQ(fixes[1].utcMs, kNewYear2027Ms - 100);
    for (const GpsFix& fix : fixes) {
        EXPECT_TRUE(fix.HasPosition() && fix.dated);
        EXPECT_NEAR(*fix.speedMs, 100.0 * kKnot, 1e-9);
        EXPECT_EQ(*fix.courseDeg, 90.0);
    }
    // RMC first: the GGA after it is part of the fix already given.
    EXPECT_EQ(FixesOf({kRmc2359598, kGga2359598, kRmc2359599, kGga2359599}).size(), 2u);
}

// A fix goes out as soon as its epoch is complete: at its RMC, or at the type
// of sentence that ended the epoch before; else when the next epoch starts.
TEST(GpsFixReaderTest, GivesAFixOnceItsEpochIsComplete) {
    GpsFixReader reader;
    std::vector<GpsFix> fixes;
    reader.Add(kGga2359598, fixes);
    EXPECT_TRUE(fixes.empty());
    reader.Add(kRmc2359598, fixes);
    EXPECT_EQ(fixes.size(), 1u) << "at its RMC";
    reader.Add(kGga2359599, fixes);
    EXPECT_EQ(fixes.size(), 1u) << "the epoch before ended with RMC";
    // This one call gives two fixes: 23:59:59.90, which was waiting for an RMC that never came,
    // and 00:00:00.00 itself.
    reader.Add(kGga0000000, fixes);
    EXPECT_EQ(fixes.size(), 3u) << "the next epoch completes the open one; GGA ended it, so GGA completes its own";
}

// GGA knows no speed and course: the positions before a fix give them.
TEST(GpsFixReaderTest, GgaAloneHasTheMotionOfItsPositions) {
    const std::vector<GpsFix> fixes = FixesOf({kGga2359598, kGga2359599, kGga0000000, kGga0000001});
    ASSERT_EQ(fixes.size(), 4u);
    EXPECT_FALSE(fixes[0].speedMs || fixes[0].courseDeg) << "no position before the first";
    // The first step stands for the later ones too, as the positions are evenly spaced. The
    // projection gives it in metres, x east and y north, so atan2(x, y) is the course clockwise
    // from north: about 0.118 m east and 0.185 m north lie between 32 and 33 degrees.
    const LocalProjection projection({*fixes[0].latitude, *fixes[0].longitude});
    const Vec2 step = projection.ToLocal({*fixes[1].latitude, *fixes[1].longitude});
    const double course = std::atan2(step.x, step.y) * 180.0 / 3.14159265358979323846;
    for (size_t i = 1; i < fixes.size(); ++i) {
        ASSERT_TRUE(fixes[i].speedMs && fixes[i].courseDeg) << i;
        EXPECT_NEAR(*fixes[i].speedMs, Length(step) / 0.1, 1e-3) << i;
        EXPECT_NEAR(*fixes[i].courseDeg, course, 1e-3) << i;
    }
}

// 23:59:60 is a leap second: the day after it is counted a second later, so
// that the fixes keep one timeline.
TEST(GpsFixReaderTest, ALeapSecondIsReadAndTheTimelineGoesOn) {
    const std::vector<GpsFix> fixes =
        FixesOf({kRmc2359599, "$GPRMC,235960.50,A,5020.1001,N,00656.7001,E,100.0,90.0,311226,,,A*69",
                 "$GPGGA,235960.60,5020.1001,N,00656.7001,E,1,10,0.8,600.0,M,47.0,M,,*69", kRmc0000000, kGga0000001});
    ASSERT_EQ(fixes.size(), 5u);
    // 23:59:60.50 is 86400.5 s into the day, so 500 ms past the midnight of kNewYear2027Ms. By its
    // date alone 00:00:00.00 would be at 0, before the 600 already given; a second later it is at
    // 1000 and the timeline keeps its order.
    const int64_t expected[] = {-100, 500, 600, 1000, 1100};
    for (size_t i = 0; i < fixes.size(); ++i) EXPECT_EQ(fixes[i].utcMs, kNewYear2027Ms + expected[i]) << i;
    NmeaSentence sentence;
    EXPECT_EQ(ReadNmeaSentence("$GPGGA,225960.00,5020.1001,N,00656.7001,E,1,10,0.8,600.0,M,47.0,M,,*6E", sentence),
              NmeaResult::Broken)
        << "only the day's last minute has a second 60";
}

// Without RMC the PC's clock dates the fixes: the day that puts the first
// nearest to it.
TEST(GpsFixReaderTest, WithoutRmcThePcsClockGivesTheDate) {
    // At 00:01:00 on 1 January the nearest 23:59:59.80 is 60.2 s back, not almost a day ahead, so
    // the fix is of 31 December. At 14:00 on 31 December it is ten hours ahead, nearer than the
    // one 14 hours back.
    const struct {
        int64_t pcUtcMs;
        int64_t firstUtcMs;
    } cases[] = {
        {kNewYear2027Ms - 60000, kNewYear2027Ms - 200},
        {kNewYear2027Ms + 60000, kNewYear2027Ms - 200},  // the PC's clock a little ahead, past midnight
        {kNewYear2027Ms - 10 * 3600000, kNewYear2027Ms - 200},
    };
    for (const auto& c : cases) {
        GpsFixReader reader([&c] { return c.pcUtcMs; });
        std::vector<GpsFix> fixes;
        for (const char* line : {kGga2359598, kGga2359599, kGga0000000}) reader.Add(line, fixes);
        ASSERT_EQ(fixes.size(), 3u) << c.pcUtcMs;
        for (size_t i = 0; i < fixes.size(); ++i) {
            EXPECT_EQ(fixes[i].utcMs, c.firstUtcMs + 100 * static_cast<int64_t>(i)) << c.pcUtcMs << " fix " << i;
            EXPECT_TRUE(fixes[i].dated);
        }
    }
}

TEST(GpsFixReaderTest, ADriveAcrossMidnightStaysInOrder) {
    // In the second row GGA reaches midnight before an RMC does, so the reader must move the day
    // on by itself; the RMC that follows is of the same epoch, adds no fix and must not move the
    // day again. With no date the days count from 0: the first fix is at kDayMs - 200, the third
    // at kDayMs.
    const struct {
        const char* what;
        std::vector<const char*> lines;
        int64_t firstUtcMs;
    } cases[] = {
        {"dated by RMC", {kRmc2359598, kRmc2359599, kRmc0000000, kGga0000001}, kNewYear2027Ms - 200},
        {"GGA before RMC's new date", {kRmc2359598, kGga2359599, kGga0000000, kRmc0000000, kGga0000001},
         kNewYear2027Ms - 200},
        {"no date at all", {kGga2359598, kGga2359599, kGga0000000, kGga0000001}, kDayMs - 200},
    };
    for (const auto& c : cases) {
        const std::vector<GpsFix> fixes = FixesOf(c.lines);
        ASSERT_EQ(fixes.size(), 4u) << c.what;
        for (size_t i = 0; i < fixes.size(); ++i)
            EXPECT_EQ(fixes[i].utcMs, c.firstUtcMs + 100 * static_cast<int64_t>(i)) << c.what << " fix " << i;
    }
}

TEST(GpsFixReaderTest, CountsWhatItReadsSkipsAndRefuses) {
    NmeaCounts counts;
    const std::vector<GpsFix> fixes =
        FixesOf({"$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74", kRmc2359598,
                 "$GPRMC,235959.90,A,5020.1001,N,00656.7001,E,100.0,90.0,311226,,,A*00", "garbage", kGga0000000},
                &counts);
    // The 23:59:59.90 sentence is refused for its checksum, so that time has no fix. The two are
    // the RMC at .80 and the GGA at midnight, which Finish gives.
    EXPECT_EQ(fixes.size(), 2u);
    EXPECT_EQ(counts.read, 2u);
    EXPECT_EQ(counts.skipped, 1u);
    EXPECT_EQ(counts.broken, 2u);
}

TEST(GpsFixReaderTest, AFixWithoutStatusAIsNotAPosition) {
    const std::vector<GpsFix> fixes = FixesOf({"$GBRMC,101010.10,V,,,,,,,050126,,,N*6F",
                                               "$BDGGA,101010.10,,,,,0,00,99.9,,M,,M,,*4E"});
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_FALSE(fixes[0].valid);
    EXPECT_FALSE(fixes[0].HasPosition());
}

}  // namespace
}  // namespace lapwatch::test
