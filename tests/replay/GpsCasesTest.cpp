// Each way a drive goes wrong for GPS timing, run through lapwatch-replay as
// a crew's recording would be: the receiver's sentences stamped with their
// arrival on the stopwatch's clock, the crew's presses as key events. The log
// must hold one segment per true closing instant, each within the case's
// tolerance of the truth: no wrong time, no extra segment, no crossing lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "trial/Segments.h"
#include "gps/GpsSettings.h"
#include "tests/support/GpsCases.h"
#include "tests/support/PlayGpsCase.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

// The log's recorded time of the segment, "mm:ss.hh", in hundredths.
std::optional<int> LoggedHundredths(const std::string& log, int segment) {
    const std::string label = SegmentNo(segment).logLabel;
    const size_t at = log.find("\n" + label);
    if (at == std::string::npos) return std::nullopt;
    int minutes, seconds, hundredths;
    if (std::sscanf(log.c_str() + at + 1 + label.size(), "%d:%2d.%2d", &minutes, &seconds, &hundredths) != 3)
        return std::nullopt;
    return (minutes * 60 + seconds) * 100 + hundredths;
}

std::vector<int> LoggedSegments(const std::string& log) {
    std::vector<int> segments;
    for (int number = 1; number <= kSegmentCount; ++number)
        if (const std::optional<int> hundredths = LoggedHundredths(log, number)) segments.push_back(*hundredths);
    return segments;
}

// The recorded milliseconds, truncated to hundredths, against the truth.
bool Agrees(int hundredths, double truthMs, double toleranceMs) {
    return 10.0 * hundredths > truthMs - toleranceMs - 10.0 && 10.0 * hundredths <= truthMs + toleranceMs;
}

std::string Describe(const std::vector<double>& truth, const std::vector<int>& logged) {
    std::string text = "true segments (ms):";
    for (double ms : truth) text += " " + std::to_string(ms);
    text += "\nlogged (hundredths):";
    for (int hundredths : logged) text += " " + std::to_string(hundredths);
    return text;
}

void WriteSettings(const GpsCase& gpsCase) {
    WriteFile("stopwatch.ini", "[init]\r\nlogging=1\r\nkeylock=0\r\n\r\n[gps]\r\nport=COM7\r\nline=" +
                                   LineText({gpsCase.line.end1, gpsCase.line.end2}) + "\r\n");
}

// Runs the case in the working directory; the log it writes.
std::string ReplayCase(const GpsCase& gpsCase, std::string& problem) {
    WriteSettings(gpsCase);
    WriteFile("drive.arrivals", ArrivalsText(gpsCase.arrivals));
    std::string keys;
    for (int64_t press : gpsCase.pressesMs) keys += std::to_string(press) + " take\n";
    WriteFile("keys.txt", keys);
    const std::string command = std::string("\"") + LAPWATCH_REPLAY_TOOL +
                                "\" --arrivals drive.arrivals --keys keys.txt >replay.out 2>replay.err";
    if (std::system(command.c_str()) != 0) problem = "lapwatch-replay failed: " + ReadFile("replay.err");
    return FileExists("RQZ_Logfile.txt") ? ReadFile("RQZ_Logfile.txt") : "";
}

struct CaseRow {
    const char* name;
    int hz;              // 0: the case's own rate
    double toleranceMs;  // beyond the hundredths' truncation
};

// Exact where the fixes around each crossing are the drive's; within the fix
// interval where the receiver's clock misbehaves; the crew's press in a bend.
const CaseRow kCases[] = {
    {"clean", 1, 10.0},
    {"clean", 5, 10.0},
    {"clean", 10, 10.0},
    {"clean", 25, 10.0},
    {"reversing-before-start", 0, 10.0},
    {"multipath-before-start", 0, 10.0},
    {"stray-forward-before-line", 0, 10.0},
    {"stray-back-after-line", 0, 10.0},
    {"stray-sideways-first-after-line", 0, 10.0},
    {"stop-on-line", 0, 10.0},
    {"gap-on-straight", 0, 10.0},
    {"gap-in-bend", 0, 250.0},
    {"time-steps-back-18s", 0, 100.0},
    {"sentence-ahead-18s", 0, 100.0},
    {"sentence-ahead-60s", 0, 100.0},
    {"sentence-ahead-1h", 0, 100.0},
    {"leap-second", 0, 100.0},
    {"gga-only", 0, 10.0},
    {"habit-press-1hz", 0, 10.0},
};

void PrintTo(const CaseRow& row, std::ostream* out) {
    *out << row.name;
    if (row.hz) *out << " at " << row.hz << " Hz";
}

class GpsCasesTest : public testing::TestWithParam<CaseRow> {};

TEST_P(GpsCasesTest, EverySegmentAgreesWithTheTruth) {
    const CaseRow& row = GetParam();
    const std::optional<GpsCase> gpsCase = MakeGpsCase(row.name, row.hz);
    ASSERT_TRUE(gpsCase.has_value()) << row.name;
    ScopedWorkingDirectory directory;
    std::string problem;
    const std::string log = ReplayCase(*gpsCase, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    const std::vector<double> truth = TrueSegmentsMs(*gpsCase);
    const std::vector<int> logged = LoggedSegments(log);
    ASSERT_EQ(logged.size(), truth.size()) << "segments taken\n" << Describe(truth, logged);
    for (size_t i = 0; i < truth.size(); ++i)
        EXPECT_TRUE(Agrees(logged[i], truth[i], row.toleranceMs))
            << "segment " << i + 1 << " within " << row.toleranceMs << " ms\n"
            << Describe(truth, logged);
}

std::string RowName(const testing::TestParamInfo<CaseRow>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-') c = '_';
    return info.param.hz ? name + "_" + std::to_string(info.param.hz) + "Hz" : name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GpsCasesTest, testing::ValuesIn(kCases), RowName);

// A gap of 2.5 s across the line in a bend, where the fixes on either side
// disagree in course, and no press: while the car is at the line the crossing
// is either taken or the crew hears a sound and reads it in the caption, so
// that a press can take it.
TEST(GpsGapInABendTest, IsTakenOrToldAtOnce) {
    const GpsCase gpsCase = *MakeGpsCase("gap-in-bend");
    const double gapFrom = gpsCase.closingMs[0] - 1250.0, toldBy = gpsCase.closingMs[0] + 1250.0 + 1000.0;
    ScopedWorkingDirectory directory;
    WriteSettings(gpsCase);
    SimulatedStopwatch stopwatch;
    std::string captionBefore;
    bool taken = false, captionChanged = false;
    PlayGpsCase(stopwatch, gpsCase, {gpsCase.pressesMs.front()}, [&] {
        const double now = static_cast<double>(stopwatch.platform.Now());
        const std::string& caption = stopwatch.platform.WindowWarning();
        if (now < gapFrom) captionBefore = caption;
        if (now >= gapFrom && now <= toldBy) {
            taken = taken || stopwatch.dlg.GetTrial().m_nCurLap > 1;
            captionChanged = captionChanged || caption != captionBefore;
        }
    });
    const auto& sounds = stopwatch.platform.Sounds();
    const bool sounded = std::any_of(sounds.begin(), sounds.end(), [&](const PlayedSound& sound) {
        return sound.atMs >= gapFrom && sound.atMs <= toldBy;
    });
    EXPECT_TRUE(taken || (sounded && captionChanged))
        << "sound: " << sounded << ", caption changed from \"" << captionBefore << "\": " << captionChanged;
}

}  // namespace
}  // namespace lapwatch::test
