/*
 * Drives the stopwatch through presses and simulated time and checks what the timer ticks leave in
 * the trial's numbers and the readouts. The Press helpers start the clock and end segments, the
 * Advance helpers let time pass with its ticks, and the tests then read the state through dlg and
 * platform. Covered are the split of a lap, the hour limit of a segment, the session's total time,
 * the pause and a wrap of the platform clock.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

using ClockTickTest = TrialTest;

TEST_F(ClockTickTest, SplitsTheLapIntoMinutesSecondsAndHundredths) {
    for (int hundredth : {0, 1}) {
        SCOPED_TRACE(hundredth);
        dlg.GetOptions().m_nHundredth = hundredth;
        PressAfter(0);
        AdvanceBy(754560);
        // Seven milliseconds fall short of the next tick, so OnTimer is called by hand. 754,567 ms
        // become 75,456 hundredths, or 12 min, 34 s and 56; the last 7 ms are dropped, not
        // rounded.
        AdvanceBy(7);
        dlg.OnTimer(1);  // a late tick at 754,567 ms
        EXPECT_EQ(dlg.GetTrial().m_tLapMs, 754567);
        EXPECT_EQ(dlg.GetTrial().m_nMin, 12);
        EXPECT_EQ(dlg.GetTrial().m_nSec, 34);
        EXPECT_EQ(dlg.GetTrial().m_nHund, 56);
        EXPECT_EQ(dlg.GetTrial().m_nLapHundredths, 75456);
        // With the option off the text ends in 0, while m_nHund still holds 56.
        EXPECT_EQ(Text(Readout::Clock), hundredth ? "12:34.56" : "12:34.50");
        dlg.OnBnClickedClear();
    }
}

TEST_F(ClockTickTest, NoTickRunsBeforeTheFirstPress) {
    AdvanceBy(60000);
    EXPECT_EQ(Text(Readout::Clock), "00:00.00");
    EXPECT_EQ(Text(Readout::TotalTime), "");
}

TEST_F(ClockTickTest, AnHourLongSegmentStartsAgainWithANotice) {
    PressLaps({0, 1000});  // set time 1 runs
    AdvanceBy(3599990);
    EXPECT_EQ(Text(Readout::Clock), "59:59.99");
    EXPECT_TRUE(platform.Messages().empty());

    // Must be set up before the tick that opens the notice: the next 10 ms complete the hour.
    platform.WhileMessageOpen([this] { AdvanceBy(40); });  // ticks go on behind the notice
    AdvanceBy(10);
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0].text, "Stunde beendet, Uhr wurde neu gestartet.");
    EXPECT_EQ(platform.Messages()[0].caption, "Hinweis");
    EXPECT_EQ(platform.Messages()[0].style, kMbOk);
    EXPECT_EQ(Text(Readout::Clock), "00:00.04");  // built from what the ticks behind the notice measured
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 2);
    AdvanceBy(10);
    EXPECT_EQ(Text(Readout::Clock), "00:00.05");
    EXPECT_EQ(Text(Readout::SetTime1), kRunning);
}

TEST_F(ClockTickTest, ShowsTheTotalTimeOfTheSession) {
    PressLaps({0, 845370, 768200});
    // 5,025,670 ms are 83 min 45.67 s; the text drops the fraction and repeats the whole minutes
    // in brackets.
    AdvanceTo(5025670);
    EXPECT_EQ(dlg.GetTrial().m_nSessionHundredths, 502567);
    EXPECT_EQ(Text(Readout::TotalTime), "01h:23m:45s (83)");
}

// The window draws the total time red once the limit is reached: with the
// first text that shows 200 minutes, not a hundredth before. The session is
// moved back in time rather than ticked through for hours.
TEST_F(ClockTickTest, DrivingTimeIsExceededFromTheTextThatShowsTwoHundredMinutes) {
    const struct {
        int64_t sessionMs;
        const char* totalTime;
        bool exceeded;
    } cases[] = {
        {11999990, "03h:19m:59s (199)", false},
        {12000000, "03h:20m:00s (200)", true},
        {12345670, "03h:25m:45s (205)", true},
    };
    PressAfter(0);
    EXPECT_FALSE(dlg.IsDrivingTimeExceeded());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.totalTime);
        const int64_t nextTickMs = platform.Now() + 10;
        // The next tick then measures exactly sessionMs; 12,000,000 ms are 200 minutes, and the
        // first case is 10 ms less.
        dlg.GetTrial().m_tSessionStart = nextTickMs - c.sessionMs;
        AdvanceTo(nextTickMs);
        EXPECT_EQ(Text(Readout::TotalTime), c.totalTime);
        EXPECT_EQ(dlg.IsDrivingTimeExceeded(), c.exceeded);
    }
}

TEST_F(ClockTickTest, APausedClockStandsStillWhileEverythingElseGoesOn) {
    PressAfter(0);
    AdvanceBy(1000);
    dlg.OnBnClickedPause();
    const std::string total = Text(Readout::TotalTime);
    AdvanceBy(2000);
    EXPECT_EQ(Text(Readout::Clock), "00:01.00");
    EXPECT_NE(Text(Readout::TotalTime), total);
    // The lap is still measured during the pause, 1000 + 2000 ms; what stands still is its
    // readout.
    EXPECT_EQ(dlg.GetTrial().m_tLapMs, 3000);
}

TEST_F(ClockTickTest, CorrectionIsAvailableFromSetTime1On) {
    PressAfter(0);
    AdvanceBy(10);
    EXPECT_FALSE(platform.Shown().IsEnabled(Input::Correction));
    PressAfter(1000);
    AdvanceBy(10);
    EXPECT_TRUE(platform.Shown().IsEnabled(Input::Correction));
}

// The platform clock wraps after 2^32 ms; segments and sessions across it are timed right.
class ClockWrapTest : public TrialTest {
protected:
    // Starts 5000 ms before the wrap, so the wrap falls early in the first segment.
    ClockWrapTest() : TrialTest(kQuietSettings, UINT32_MAX - 4999) {}
};

TEST_F(ClockWrapTest, ASegmentAndASessionSpanningTheWrapAreTimedCorrectly) {
    PressLaps({0, 845370, 768200, 769050});
    EXPECT_EQ(Text(Readout::IntroLap), "14:05.37");
    EXPECT_EQ(Text(Readout::SetTime1), "12:48.20");
    EXPECT_EQ(Text(Readout::Confirm1A), "12:49.05");
    EXPECT_EQ(Text(Readout::Deviation1A), "+0.85");
    // The three laps add up to 2,382,620 ms, which is 39 min 42.62 s.
    EXPECT_EQ(Text(Readout::TotalTime), "00h:39m:42s (39)");
}

}  // namespace
}  // namespace lapwatch::test
