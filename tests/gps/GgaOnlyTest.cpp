// A receiver that sends GGA alone: its fixes have no speed and course, which
// the reader takes from the positions, and the crossings of a line every
// 500 m of a lap (straights, braking zones, bends) are timed against the
// drive's truth.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gps/Nmea.h"
#include "tests/support/SyntheticDrive.h"

namespace lapwatch::test {
namespace {

std::string GgaOnlyOf(const std::vector<GpsFix>& fixes) {
    std::string ggaOnly;
    const std::string text = NmeaOf(fixes);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start) + 1;
        if (text.compare(start + 3, 3, "GGA") == 0) ggaOnly += text.substr(start, end - start);
        start = end;
    }
    return ggaOnly;
}

// Dated by the PC's clock, a minute off.
std::vector<GpsFix> ReadAll(const std::string& text, const DriveOnGlobe& globe) {
    NmeaSplitter splitter;
    GpsFixReader reader([&globe] { return globe.startUtcMs - 60000; });
    std::vector<GpsFix> fixes;
    std::string_view bytes = text;
    std::string sentence;
    while (splitter.Next(bytes, sentence)) reader.Add(sentence, fixes);
    reader.Finish(fixes);
    return fixes;
}

// The worst error of the crossings, in milliseconds; every crossing within the
// fixes' span must be found, and no other.
double WorstCrossingErrorMs(const SyntheticDrive& drive, const std::vector<GpsFix>& fixes, const DriveOnGlobe& globe) {
    double worstMs = 0.0;
    for (double distance = 0.0; distance < drive.Track().Length(); distance += 500.0) {
        const LineEnds ends = LineAcross(drive.Track(), distance, globe);
        LineCrossingFinder finder = LineCrossingFinder::SetByPress(ends.end2, ends.end1);
        std::vector<double> found;
        for (const GpsFix& fix : fixes)
            if (const std::optional<LineCrossing> crossing = finder.Add(fix))
                found.push_back(crossing->utcMs - static_cast<double>(globe.startUtcMs));
        std::vector<double> truth;
        for (double seconds : drive.PassingSeconds(distance))
            if (seconds * 1000.0 > static_cast<double>(fixes.front().utcMs - globe.startUtcMs) &&
                seconds * 1000.0 < static_cast<double>(fixes.back().utcMs - globe.startUtcMs))
                truth.push_back(seconds * 1000.0);
        EXPECT_EQ(found.size(), truth.size()) << distance;
        for (size_t i = 0; i < std::min(found.size(), truth.size()); ++i)
            worstMs = std::max(worstMs, std::fabs(found[i] - truth[i]));
    }
    return worstMs;
}

TEST(GgaOnlyTest, CrossingsAreTimedWithinTheirToleranceAtEveryRate) {
    static const SyntheticTrack track;
    static const SyntheticDrive drive(track, 1);
    const DriveOnGlobe globe;
    const struct {
        int periodMs;
        double worstMs;
    } cases[] = {{1000, 6.0}, {200, 1.0}, {100, 1.0}, {40, 1.0}};  // with RMC: 5 ms at 1 Hz, 1 ms above
    for (const auto& c : cases) {
        FixOptions options;
        options.periodMs = c.periodMs;
        options.firstFixMs = 37;
        const std::vector<GpsFix> fixes = ReadAll(GgaOnlyOf(FixesOf(drive, options, globe)), globe);
        EXPECT_LE(WorstCrossingErrorMs(drive, fixes, globe), c.worstMs) << c.periodMs;
    }
}

}  // namespace
}  // namespace lapwatch::test
