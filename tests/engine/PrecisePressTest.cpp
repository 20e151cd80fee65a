// With precise=1 a press is timed by a clock reading at the press; without
// it, by what the last tick measured.

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

std::string Settings(bool precise, const char* extra = "") {
    return std::string("[init]\r\nlogging=1\r\nkeylock=0\r\nhundredth=1\r\n[usercontrol]\r\n") +
           (precise ? "precise=1\r\n" : "") + extra;
}

// Laps that fall between ticks, on a machine whose ticks run 7 ms late.
constexpr int64_t kLapsMs[] = {845385, 768207, 769051, 767999, 768203};

// Each closed segment records exactly the time between its two presses, and
// the next starts at the reading that closed it, so the segments tile the session.
TEST(PrecisePressTest, SegmentsTileTheSessionWithTheTimesBetweenThePresses) {
    Trial trial(Settings(true));
    trial.platform.SetTickLateness(7);
    trial.PressAfter(0);
    const int64_t sessionStart = trial.dlg.GetTrial().m_tSessionStart;
    int64_t recorded = 0;
    for (int64_t lap : kLapsMs) {
        SCOPED_TRACE(lap);
        const int64_t start = trial.dlg.GetTrial().m_tLapStart;
        trial.PressAfter(lap);
        EXPECT_EQ(trial.dlg.GetTrial().m_tLapMs, lap);
        EXPECT_EQ(trial.dlg.GetTrial().m_tLapStart, start + lap);
        recorded += trial.dlg.GetTrial().m_tLapMs;
    }
    EXPECT_EQ(recorded, trial.dlg.GetTrial().m_tLapStart - sessionStart);
    EXPECT_EQ(trial.Text(Readout::IntroLap), "14:05.38");  // 845,385 ms
    EXPECT_EQ(trial.dlg.GetTrial().m_tSetTime1Ms, 768207);
    EXPECT_EQ(trial.Text(Readout::Confirm1A), "12:49.05");
}

// Without it, as always: the last tick's measurement, short by the time since that tick.
TEST(PrecisePressTest, WithoutItAPressRecordsTheLastTick) {
    for (const char* value : {"", "precise=0\r\n"}) {
        SCOPED_TRACE(value);
        Trial trial(Settings(false, value));
        trial.platform.SetTickLateness(7);
        trial.PressLaps({0, 845385, 768205});
        EXPECT_EQ(trial.Text(Readout::IntroLap), "14:05.37");  // the tick due at 845,380 ms had not run yet
        EXPECT_EQ(trial.dlg.GetTrial().m_tSetTime1Ms, 768197);
        EXPECT_TRUE(trial.platform.Messages().empty());
    }
}

// The key lock judges the press at its own reading: at the threshold itself it
// is still refused, a millisecond later taken, whatever the last tick saw.
TEST(PrecisePressTest, TheKeyLockJudgesThePressAtItsReading) {
    const struct {
        bool precise;
        int64_t lapMs;
        bool taken;
    } cases[] = {
        {true, 60000, false}, {true, 60001, true}, {true, 60009, true},
        {false, 60009, false},  // the last tick measured 60,000 ms
        {false, 60010, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.precise) + " " + std::to_string(c.lapMs));
        Trial trial("[init]\r\nlogging=0\r\nkeylock=1\r\n[usercontrol]\r\nkeylock_time=1\r\n" +
                    std::string(c.precise ? "precise=1" : ""));
        trial.PressLaps({0, c.lapMs});
        EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, c.taken ? 2 : 1);
    }
}

// The log follows from the reading at the press by the same formulas.
TEST(PrecisePressTest, TheLogHoldsThePreciseTimes) {
    Trial trial(Settings(true));
    trial.platform.SetLocalTime({5, 7, 2011, 9, 42});
    trial.platform.SetTickLateness(7);
    trial.PressAfter(0);
    for (int64_t lap : kLapsMs) trial.PressAfter(lap);
    EXPECT_EQ(ReadFile("RQZ_Logfile.txt"),
              "\r\n---------------------  Start Session: 05.07.2011 , 09:42 Uhr  ---------------------\r\n"
              "Einf\xFChrungsrunde: 14:05.38\r\n"
              "Setzzeit 1:       12:48.20\r\n"
              "Best\xE4tigung 1A:   12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)\r\n"
              "Best\xE4tigung 2A:   12:47.99 (Strafpunkte: 2.1 Pkt.) (Zeitabweichung: -0.21 Sek.)\r\n"
              "Best\xE4tigung 3A:   12:48.20 (Strafpunkte: 0.0 Pkt.) (Zeitabweichung: =0.00 Sek.)\r\n");
}

// A bounce stays a bounce: a press before the next tick is ignored.
TEST(PrecisePressTest, ABounceIsStillIgnored) {
    Trial trial(Settings(true));
    trial.PressLaps({0, 845385, 4});
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 2);
    EXPECT_EQ(trial.Text(Readout::SetTime1), kRunning);
}

}  // namespace
}  // namespace lapwatch::test
