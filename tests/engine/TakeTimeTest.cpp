#include <gtest/gtest.h>

#include "trial/Segments.h"
#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

// Display controls of the segments, in trial order.

using TakeTimeTest = TrialTest;

TEST_F(TakeTimeTest, FirstPressStartsTheSessionAndClosesNothing) {
    dlg.m_strPenaltyTotal = "9.9";  // left over from an earlier session
    dlg.GetTrial().m_nPenTotal = 99;
    dlg.Refresh();

    PressAfter(0);

    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 1);
    EXPECT_EQ(dlg.GetTrial().m_nLastLap, 1);
    EXPECT_EQ(Text(Readout::IntroLap), kRunning);
    for (int i = 1; i < 11; ++i) EXPECT_EQ(Text(kSegmentReadouts[i]), "") << kSegmentReadouts[i];
    EXPECT_EQ(dlg.GetTrial().m_nPenTotal, 0);
    EXPECT_EQ(Text(Readout::PenaltyTotal), "9.9");  // until the first confirmation lap closes
    EXPECT_TRUE(platform.TimerRunning());
    EXPECT_FALSE(platform.Shown().IsEnabled(Input::LogDelete));
    EXPECT_FALSE(platform.Shown().IsEnabled(Input::Logging));
    EXPECT_TRUE(platform.Shown().takeTimeFocused);
    ASSERT_EQ(platform.Sounds().size(), 1u);
    EXPECT_EQ(platform.Sounds()[0].file, "stop.wav");
}

TEST_F(TakeTimeTest, EachPressClosesOneSegmentAndAnnouncesTheNext) {
    PressAfter(0);
    for (int closed = 1; closed <= 10; ++closed) {
        PressAfter(kTrialLapsMs[closed - 1]);
        EXPECT_EQ(dlg.GetTrial().m_nCurLap, closed + 1);
        EXPECT_EQ(dlg.GetTrial().m_nLastLap, dlg.GetTrial().m_nCurLap);
        EXPECT_NE(Text(kSegmentReadouts[closed - 1]), kRunning);
        EXPECT_EQ(Text(kSegmentReadouts[closed]), kRunning);
    }
}

struct ConfirmationCase {
    int64_t lapMs;
    const char* time;
    const char* deviation;
    const char* penalty;
    const char* penaltyTotal;
    const char* deviationTotal;
};

// Set time 1 = 12:48.20: totals add absolute deviations, so fast and slow never cancel.
TEST_F(TakeTimeTest, ConfirmationLapsAgainstSetTime1) {
    const ConfirmationCase laps[] = {
        {769050, "12:49.05", "+0.85", "8.5", "8.5", "0.85"},
        {767900, "12:47.90", "-0.30", "3.0", "11.5", "1.15"},
        {768200, "12:48.20", "=0.00", "0.0", "11.5", "1.15"},
    };
    const Readout deviationControls[] = {Readout::Deviation1A, Readout::Deviation2A, Readout::Deviation3A};
    const Readout penaltyControls[] = {Readout::Penalty1A, Readout::Penalty2A, Readout::Penalty3A};
    PressLaps({0, 845370, 768200});
    ASSERT_EQ(dlg.GetTrial().m_nSetTime1, 76820);

    for (int i = 0; i < 3; ++i) {
        PressAfter(laps[i].lapMs);
        EXPECT_EQ(Text(kSegmentReadouts[2 + i]), laps[i].time);
        EXPECT_EQ(Text(deviationControls[i]), laps[i].deviation);
        EXPECT_EQ(Text(penaltyControls[i]), laps[i].penalty);
        EXPECT_EQ(Text(Readout::PenaltyTotal), laps[i].penaltyTotal);
        EXPECT_EQ(Text(Readout::DeviationTotal), laps[i].deviationTotal);
    }
    EXPECT_EQ(dlg.GetTrial().m_nPenTotal, 115);
    EXPECT_EQ(dlg.GetTrial().m_nDevTotal, 115);
}

// d = set time - lap time, in hundredths; the set time is 16:40.00.
TEST_F(TakeTimeTest, DeviationAndPenaltyTexts) {
    const struct {
        int d;
        const char* deviation;
        const char* penalty;
    } cases[] = {
        {-1, "+0.01", "0.1"}, {9, "-0.09", "0.9"}, {100, "-1.00", "10.0"}, {-12345, "+123.45", "1234.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        PressLaps({0, 700000, 1000000, static_cast<int64_t>(1000000 - c.d * 10)});
        EXPECT_EQ(dlg.GetTrial().m_nDeviation, c.d);
        EXPECT_EQ(dlg.GetTrial().m_nLapDeviation[0], c.d);
        EXPECT_EQ(Text(Readout::Deviation1A), c.deviation);
        EXPECT_EQ(Text(Readout::Penalty1A), c.penalty);
        dlg.OnBnClickedClear();
    }
}

TEST_F(TakeTimeTest, LapTimeIsTruncatedIntoHundredths) {
    PressLaps({0, 754321});  // the last tick before the press measured 754,320 ms
    EXPECT_EQ(Text(Readout::IntroLap), "12:34.32");
    PressAfter(999);
    EXPECT_EQ(dlg.GetTrial().m_nLapHundredths, 99);
    EXPECT_EQ(dlg.GetTrial().m_nSetTime1, 99);
    EXPECT_EQ(Text(Readout::SetTime1), "00:00.99");
}

const std::string kKeyLockOn = SettingsWith({{"logging", "0"}, {"hundredth", "1"}});

// A bounce or a double tap comes before the first tick after an accepted
// press (the timer restarts at the press, so that tick is 10 ms later). It is
// no press: nothing closes, nothing sounds, with the key lock on or off (the
// lock judges the last tick's time, which is long). A press at that tick or
// later is taken as usual.
TEST(TakeTimeBounceTest, APressBeforeTheNextTickIsIgnored) {
    const struct {
        const std::string& settings;
        int64_t afterMs;
        bool taken;
    } presses[] = {
        {kQuietSettings, 0, false}, {kQuietSettings, 5, false}, {kQuietSettings, 9, false},
        {kKeyLockOn, 0, false},     {kKeyLockOn, 5, false},     {kKeyLockOn, 9, false},
        {kQuietSettings, 10, true}, {kQuietSettings, 60, true},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.settings + " / " + std::to_string(press.afterMs));
        Trial trial(press.settings);
        trial.PressLaps({0, 845370});
        const size_t sounds = trial.platform.Sounds().size();
        trial.PressAfter(press.afterMs);
        EXPECT_EQ(trial.Text(Readout::IntroLap), "14:05.37");
        EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, press.taken ? 3 : 2);
        EXPECT_EQ(trial.Text(Readout::SetTime1) == kRunning, !press.taken);
        EXPECT_EQ(trial.platform.Sounds().size(), sounds + (press.taken ? 1 : 0));
    }
}

// The first press of a session needs no tick before it, even right after the
// press that ended the last session.
TEST_F(TakeTimeTest, TheFirstPressAfterASessionEndsIsTaken) {
    PressLaps({0, 845370});
    dlg.OnBnClickedStop();
    PressAfter(0);
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 1);
    EXPECT_EQ(Text(Readout::IntroLap), kRunning);
}

TEST_F(TakeTimeTest, TheMillisecondsBetweenTheLastTickAndThePressBelongToNoSegment) {
    PressAfter(0);
    AdvanceBy(600000);
    AdvanceBy(7);
    dlg.OnBnClickedStart();
    EXPECT_EQ(Text(Readout::IntroLap), "10:00.00");
    const int64_t secondStart = dlg.GetTrial().m_tLapStart;
    EXPECT_EQ(secondStart, 600007);
    EXPECT_EQ(dlg.GetTrial().m_tSegmentStart[2], secondStart);
}

TEST_F(TakeTimeTest, APressEndsAPauseAndClosesWithTheFullTime) {
    PressAfter(0);
    AdvanceBy(100000);
    dlg.OnBnClickedPause();
    AdvanceBy(5000);
    EXPECT_EQ(Text(Readout::Clock), "01:40.00");
    dlg.OnBnClickedStart();
    EXPECT_EQ(Text(Readout::IntroLap), "01:45.00");
    EXPECT_EQ(dlg.m_bPaused, 0);
    EXPECT_TRUE(dlg.m_bPauseReady);
    EXPECT_EQ(Text(Readout::PauseLabel), "");
}

TEST_F(TakeTimeTest, SoundFollowsTheSoundSwitch) {
    platform.SwitchOption(Option::Sound, 0);
    PressAfter(0);
    EXPECT_TRUE(platform.Sounds().empty());
}

}  // namespace
}  // namespace lapwatch::test
