// The stopwatch fed with a synthetic drive's sentences on the simulated clock:
// crossings take time as presses at the crossing instants would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gps/GpsSettings.h"
#include "tests/support/GpsTrial.h"

namespace lapwatch::test {
namespace {

// One press at the line, then every segment from the crossings; the fuel laps
// pass over the crossing between their two laps.
TEST(GpsTakeTimeTest, ATrialIsTakenByTheCrossings) {
    GpsTrial trial("\r\nline=" + TheDrive().LineSetting());
    const int64_t press = trial.PressAt(Crossing(0) + 200);
    trial.FeedUntil(Crossing(12) + 2000);
    trial.ExpectSegment(1, Crossing(1) - static_cast<double>(press));
    const int closing[12] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};  // the crossing that closes each segment
    for (int segment = 2; segment <= 11; ++segment)
        trial.ExpectSegment(segment, Crossing(closing[segment]) - Crossing(closing[segment - 1]));
    // The press and the eleven crossings each sounded like a press.
    int takeSounds = 0;
    for (const PlayedSound& sound : trial.platform.Sounds()) takeSounds += sound.file == "stop.wav";
    EXPECT_EQ(takeSounds, 12);
}

// After an accepted take-time, one from the other source within the guard
// window is the same crossing: a press from habit, or the crossing already taken by hand.
TEST(GpsTakeTimeTest, TheGuardWindowIgnoresTheOtherSource) {
    GpsTrial trial("\r\nline=" + TheDrive().LineSetting() + "\r\nguard=10");
    trial.PressAt(Crossing(0) + 300);
    trial.FeedUntil(Crossing(0) + 5000);
    EXPECT_EQ(trial.dlg.m_nCurLap, 1) << "the crossing just after the press";
    trial.FeedUntil(Crossing(1) + 1000);
    EXPECT_EQ(trial.dlg.m_nCurLap, 2) << "the next crossing";
    trial.PressAt(Crossing(1) + 9000);
    EXPECT_EQ(trial.dlg.m_nCurLap, 2) << "a press 9 s after the crossing";
    trial.PressAt(Crossing(1) + 11000);
    EXPECT_EQ(trial.dlg.m_nCurLap, 3) << "a press 11 s after it";
    trial.FeedUntil(Crossing(2) + 1000);
    EXPECT_EQ(trial.dlg.m_nCurLap, 4) << "the crossing a lap after the press";
}

// Without a line, the first press with a fix sets it across the car's way
// and keeps it in the settings file.
TEST(GpsTakeTimeTest, TheFirstPressSetsTheLine) {
    GpsTrial trial("");
    const int64_t press = trial.PressAt(Crossing(0));
    trial.FeedUntil(Crossing(1) + 1000);
    EXPECT_EQ(trial.dlg.m_nCurLap, 2);
    trial.ExpectSegment(1, Crossing(1) - static_cast<double>(press));

    const std::string line = trial.platform.ReadProfile("gps", "line", "");
    LatLon end1, end2;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &end1.latitude, &end1.longitude, &end2.latitude,
                          &end2.longitude),
              4)
        << line;
    const LocalProjection projection(TheDrive().globe.origin);
    const Vec2 middle = 0.5 * (projection.ToLocal(end1) + projection.ToLocal(end2));
    EXPECT_NEAR(Length(middle - TheDrive().track.PlaceAt(kLineDistance)), 0.0, 1.0);
    EXPECT_NEAR(Length(projection.ToLocal(end2) - projection.ToLocal(end1)), 60.0, 0.01);
}

// fuelcrossings: the crossings the fuel-laps segment passes over before the one that closes it.
TEST(GpsTakeTimeTest, TheFuelLapsPassOverTheirCrossings) {
    for (int passed = 0; passed <= 2; ++passed) {
        GpsTrial trial("\r\nline=" + TheDrive().LineSetting() + "\r\nfuelcrossings=" + std::to_string(passed));
        trial.PressAt(Crossing(0) + 200);
        trial.FeedUntil(Crossing(6 + passed) + 2000);
        EXPECT_EQ(trial.dlg.m_nCurLap, 7) << passed;
        trial.ExpectSegment(6, Crossing(6 + passed) - Crossing(5));
    }
}

std::vector<GpsSettingProblem> ProblemsOf(const std::map<std::string, std::string>& keys, GpsSettings& settings) {
    std::vector<GpsSettingProblem> problems;
    settings = ReadGpsSettings(
        [&](const char* key) {
            const auto found = keys.find(key);
            return found == keys.end() ? std::string() : found->second;
        },
        problems);
    return problems;
}

TEST(GpsSettingsTest, ReadsEveryKeyWithinItsRange) {
    GpsSettings settings;
    EXPECT_TRUE(ProblemsOf({{"port", "com256"},
                            {"baud", "115200"},
                            {"line", "50.3356, 6.9475,50.3361,6.9479"},
                            {"take", "0"},
                            {"fuelcrossings", "3"},
                            {"guard", "600"}},
                           settings)
                    .empty());
    EXPECT_EQ(settings.port, 256);
    EXPECT_EQ(settings.baud, 115200);
    ASSERT_TRUE(settings.line);
    EXPECT_EQ(settings.line->end2.longitude, 6.9479);
    EXPECT_FALSE(settings.take);
    EXPECT_EQ(settings.fuelCrossings, 3);
    EXPECT_EQ(settings.guardSeconds, 600);

    // Absent keys: the defaults; no port: off, and nothing else read.
    EXPECT_TRUE(ProblemsOf({{"port", "COM3"}}, settings).empty());
    EXPECT_EQ(settings.baud, 9600);
    EXPECT_FALSE(settings.line);
    EXPECT_TRUE(settings.take);
    EXPECT_EQ(settings.fuelCrossings, 1);
    EXPECT_EQ(settings.guardSeconds, 30);
    EXPECT_TRUE(ProblemsOf({{"baud", "x"}}, settings).empty());
    EXPECT_FALSE(settings.On());
}

// A wrong value gets a box naming key and value, and the feature falls back.
TEST(GpsSettingsTest, AWrongValueIsReportedAndFallsBack) {
    const struct {
        const char* key;
        const char* value;
        const char* instead;
    } cases[] = {
        {"port", "COM0", "GPS bleibt aus."},
        {"port", "COM257", "GPS bleibt aus."},
        {"port", "LPT1", "GPS bleibt aus."},
        {"baud", "1199", "Es gilt 9600."},
        {"baud", "921601", "Es gilt 9600."},
        {"baud", "9600x", "Es gilt 9600."},
        {"take", "2", "Es gilt 1."},
        {"fuelcrossings", "4", "Es gilt 1."},
        {"fuelcrossings", "-1", "Es gilt 1."},
        {"guard", "1", "Es gilt 30."},
        {"guard", "601", "Es gilt 30."},
        {"line", "50.3,6.9,50.3", "Linie."},
        {"line", "50,3356;6,9475;50,3361;6,9479", "Linie."},
        {"line", "91,6.9,50.3,6.9", "Linie."},
        {"line", "50.3356,6.9475,50.3356,6.9475", "Linie."},  // one point twice
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> keys{{"port", "COM3"}};
        keys[c.key] = c.value;
        GpsSettings settings;
        const std::vector<GpsSettingProblem> problems = ProblemsOf(keys, settings);
        ASSERT_EQ(problems.size(), 1u) << c.key << "=" << c.value;
        EXPECT_EQ(problems[0].key, c.key);
        EXPECT_NE(problems[0].message.find(std::string(c.key) + "=" + c.value), std::string::npos) << problems[0].message;
        EXPECT_NE(problems[0].message.find(c.instead), std::string::npos) << problems[0].message;
        const GpsSettings defaults;
        EXPECT_EQ(settings.On(), std::string(c.key) != "port");
        EXPECT_EQ(settings.baud, defaults.baud);
        EXPECT_EQ(settings.take, defaults.take);
        EXPECT_EQ(settings.fuelCrossings, defaults.fuelCrossings);
        EXPECT_EQ(settings.guardSeconds, defaults.guardSeconds);
        EXPECT_FALSE(settings.line);
    }
}

// The boxes come at start-up, captioned with the key, as for the other settings.
TEST(GpsSettingsTest, TheStopwatchShowsTheBoxAtStartUp) {
    Trial trial(kQuietSettings + "\r\n\r\n[gps]\r\nport=COM9\r\nguard=1");
    ASSERT_EQ(trial.platform.Messages().size(), 1u);
    EXPECT_EQ(trial.platform.Messages()[0].caption, "guard");
    EXPECT_TRUE(trial.dlg.IsGpsOn());
    Trial without(kQuietSettings);
    EXPECT_TRUE(without.platform.Messages().empty());
    EXPECT_FALSE(without.dlg.IsGpsOn());
}

}  // namespace
}  // namespace lapwatch::test
