/*
 * Checks the average speeds and totals, and the state a finished session leaves behind.
 * CompletedTrialTest plays all eleven segments in SetUp and looks at the display both during and
 * after the completion message; the AveragesTest cases build shorter sessions of their own. Set
 * times and confirmation laps feed the timed average, the intro and out laps the roaming one.
 */
#include <gtest/gtest.h>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

using AveragesTest = TrialTest;


class CompletedTrialTest : public TrialTest {
protected:
    // The hook has to be in place before the laps, because the last press is the one that opens
    // the message.
    void SetUp() override {
        // What the operator sees while the completion message is up.
        platform.WhileMessageOpen([this] {
            clockWhileMessage = Text(Readout::Clock);
            timerWhileMessage = platform.TimerRunning();
        });
        PressAfter(0);
        for (int64_t lap : kTrialLapsMs) PressAfter(lap);
    }
    std::string clockWhileMessage;
    // Starts as true so that the test fails if the message never opens.
    bool timerWhileMessage = true;
};

// The deviations 85 + 30 + 0 + 51 + 12 + 0 make 178 hundredths: 1.78 s, at ten points a second
// 17.8 points.
TEST_F(CompletedTrialTest, ShowsBothAveragesAndTotals) {
    EXPECT_EQ(Text(Readout::AvgSpeedTimed), "97.0");
    EXPECT_EQ(Text(Readout::AvgSpeedRoaming), "85.7");
    EXPECT_EQ(Text(Readout::PenaltyTotal), "17.8");
    EXPECT_EQ(Text(Readout::DeviationTotal), "1.78");
}

TEST_F(CompletedTrialTest, ReturnsToIdleAndAnnouncesTheEndOnce) {
    EXPECT_EQ(Text(Readout::Clock), "00:00.00");
    EXPECT_EQ(clockWhileMessage, "00:00.00");
    EXPECT_FALSE(timerWhileMessage);
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0].text, "Alle Zeiten genommen. RQZ beendet!");
    EXPECT_EQ(platform.Messages()[0].caption, "Erfolg!");
    EXPECT_EQ(platform.Messages()[0].style, kMbOk);
    ExpectSessionEnded();
    EXPECT_EQ(dlg.GetTrial().m_tLapMs, 0);  // the next session must not inherit the out lap
    EXPECT_EQ(dlg.GetTrial().m_nLapHundredths, 0);
}

TEST_F(CompletedTrialTest, KeepsEverySegmentTimeOnDisplay) {
    const char* expected[] = {"14:05.37", "12:48.20", "12:49.05", "12:47.90", "12:48.20", "27:13.44",
                              "12:55.10", "12:55.61", "12:54.98", "12:55.10", "15:02.03"};
    const Readout controls[] = {Readout::IntroLap, Readout::SetTime1, Readout::Confirm1A, Readout::Confirm2A, Readout::Confirm3A, Readout::FuelLaps, Readout::SetTime2, Readout::Confirm1B, Readout::Confirm2B, Readout::Confirm3B, Readout::OutLap};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Text(controls[i]), expected[i]) << controls[i];
}

TEST_F(CompletedTrialTest, TheNextPressStartsANewSession) {
    PressAfter(1000);
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 1);
    EXPECT_EQ(Text(Readout::IntroLap), kRunning);
    EXPECT_EQ(Text(Readout::SetTime1), "12:48.20");
}

// One lap of 20.8 km in 845.37 s gives 88.6 km/h. With the out lap it is 41.6 km in 1,747.40 s,
// the 85.7 of the completed trial.
TEST_F(AveragesTest, RoamingAverageAfterTheIntroLapAndOverBothRoamingLaps) {
    PressLaps({0, 845370});
    EXPECT_EQ(Text(Readout::AvgSpeedRoaming), "88.6");
}

// The speed read-out gives up on implausible speeds, an infinite one included.
TEST_F(AveragesTest, ImplausibleSpeedsReadAsAboveTheLimit) {
    const struct {
        int64_t introMs;
        const char* text;
    } cases[] = {{150, "499200.0"}, {149, ">500000"}, {0, ">500000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.introMs);
        PressAfter(0);
        // 150 ms gives 20.8 * 3600 / 0.15 = 499,200 km/h, just under the limit; 149 ms is already
        // over it.
        AdvanceBy(c.introMs);
        dlg.OnTimer(1);  // a tick right at the press, whatever the timer's rhythm
        dlg.OnBnClickedStart();
        EXPECT_EQ(Text(Readout::AvgSpeedRoaming), c.text);
        dlg.OnBnClickedClear();
    }
}

TEST_F(AveragesTest, FuelLapsCountTowardsNoAverage) {
    // The laps of the first half add up to 3,073.35 s and those of the second to 3,100.79 s. The
    // fuel laps would add another 1,633.44 s.
    PressAfter(0);
    for (int i = 0; i < 10; ++i) PressAfter(kTrialLapsMs[i]);
    // Before lap 3B's close turned it into seconds, the sum held exactly the eight timed laps.
    EXPECT_DOUBLE_EQ(dlg.GetTrial().m_dTimedHundredths, 6174.14);
}

}  // namespace
}  // namespace lapwatch::test
