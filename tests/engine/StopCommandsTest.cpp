/*
 * Checks what the stop, reset and clear commands leave in the window and in the trial's data, and
 * what a pause holds still. One table describes the three commands; the fixture brings a session
 * into lap 2A and sends the command, and the tests run the table once with the question accepted
 * and once with it declined. The rounds of a loop share one dialog, so each ends with a clear that
 * gives the next an empty start. The other tests cover single cases such as time passing behind
 * the open question or a stop in the out lap.
 */
#include <gtest/gtest.h>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

// Segments that come after 2A: a session ended in 2A never reached them, so their fields must be
// empty whichever command ended it.
constexpr Readout kLaterSegments[] = {Readout::Confirm3A, Readout::FuelLaps, Readout::SetTime2, Readout::Confirm1B, Readout::Confirm2B, Readout::Confirm3B, Readout::OutLap};

enum class Ends { Stop, Reset, Clear };

// One command with the question it must ask and the texts expected once that is answered with yes.
struct EndCase {
    Ends command;
    const char* question;
    const char* caption;
    const char* clock;
    const char* field2A;
    bool keepsEarlierFields;
    bool zeroesLap;  // the lap's measurement, which the next session must not inherit
};

// Literals are split after \xFC where a c follows, because c is a hex digit and would be read as
// part of the escape.
const EndCase kEndCases[] = {
    {Ends::Stop, "Soll die Uhr wirklich angehalten werden?", "Stopp best\xE4tigen", "05:12.34", "05:12.34", true, false},
    {Ends::Reset, "Soll die Uhr wirklich zur\xFC" "ckgesetzt werden?", "Zur\xFC" "cksetzen best\xE4tigen",
     "00:00.00", "05:12.34", true, true},
    {Ends::Clear, "Sollen die Messungen wirklich gel\xF6scht und die Uhr zur\xFC" "ckgesetzt werden?",
     "L\xF6schen best\xE4tigen", "00:00.00", "", false, true},
};

class StopCommandsTest : public TrialTest {
protected:
    // Confirmation lap 2A runs at 05:12.34, with the display paused and a log open.
    void RunInto2A() {
        // The first press starts the session; the next three close the intro lap, set time 1
        // (12:48.20) and lap 1A (12:49.05), which leaves lap 4, 2A, running.
        PressLaps({0, 845370, 768200, 769050});
        AdvanceBy(312340);
        dlg.OnBnClickedPause();
        AdvanceBy(5000);  // the clock keeps 05:12.34 while the lap runs on
        // The lap has reached 317340 ms by now. Putting the parts back to 5, 12 and 34 gives the
        // 05:12.34 expected in field 2A, so no tick may come between this line and the command.
        dlg.GetTrial().m_nMin = 5, dlg.GetTrial().m_nSec = 12, dlg.GetTrial().m_nHund = 34;  // the measurement the next tick would replace
    }
    void End(Ends command) {
        switch (command) {
        case Ends::Stop: dlg.OnBnClickedStop(); break;
        case Ends::Reset: dlg.OnBnClickedReset(); break;
        case Ends::Clear: dlg.OnBnClickedClear(); break;
        }
    }
};

TEST_F(StopCommandsTest, EndingASessionInTheMiddleOfLap2A) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.question);
        RunInto2A();
        // Messages pile up over the rounds, and the clear at the end of each asks a question too,
        // so only the difference counts.
        const size_t before = platform.Messages().size();
        End(c.command);

        ASSERT_EQ(platform.Messages().size(), before + 1);
        EXPECT_EQ(platform.Messages().back().text, c.question);
        EXPECT_EQ(platform.Messages().back().caption, c.caption);
        // The second button, No, is the default: pressing Enter by mistake leaves the session
        // running.
        EXPECT_EQ(platform.Messages().back().style, kMbYesNo | kMbIconQuestion | kMbDefaultButton2);
        EXPECT_EQ(Text(Readout::Clock), c.clock);
        if (c.zeroesLap) {
            EXPECT_EQ(dlg.GetTrial().m_tLapMs, 0);
            EXPECT_EQ(dlg.GetTrial().m_nLapHundredths, 0);
        }
        EXPECT_EQ(Text(Readout::Confirm2A), c.field2A);
        // 769050 ms is 12:49.05, which is 850 ms over the set time of 768200 ms and gives +0.85.
        // Stop and reset keep these results; clear empties them.
        EXPECT_EQ(Text(Readout::Confirm1A), c.keepsEarlierFields ? "12:49.05" : "");
        EXPECT_EQ(Text(Readout::Deviation1A), c.keepsEarlierFields ? "+0.85" : "");
        EXPECT_EQ(Text(Readout::AvgSpeedRoaming), c.keepsEarlierFields ? "88.6" : "");
        EXPECT_EQ(Text(Readout::TotalTime).empty(), !c.keepsEarlierFields);
        for (Readout id : kLaterSegments) EXPECT_EQ(Text(id), "") << id;
        EXPECT_EQ(Text(Readout::KeyLock), "");
        EXPECT_EQ(Text(Readout::PauseLabel), "");
        EXPECT_EQ(platform.Shown().secondsBarPos, 0);
        ExpectSessionEnded();
        EXPECT_EQ(dlg.m_bPaused, 1);  // harmless without ticks; the next take-time clears it

        // The next take-time starts a new session and leaves the old fields until overwritten.
        PressAfter(1000);
        EXPECT_EQ(dlg.GetTrial().m_nCurLap, 1);
        EXPECT_EQ(Text(Readout::IntroLap), kRunning);
        EXPECT_EQ(Text(Readout::Confirm2A), c.field2A);
        // Ends the session just started and empties the fields. Otherwise the first press of the
        // next round would fall into a running session.
        dlg.OnBnClickedClear();
    }
}

TEST_F(StopCommandsTest, AnsweringNoLeavesEverythingAndTheClockRunsOn) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.question);
        PressLaps({0, 845370, 768200, 769050});
        AdvanceBy(10000);
        // The No is meant for this one question; the clear at the end of the round has to be
        // accepted again.
        platform.QueueAnswer(kIdNo);
        End(c.command);
        EXPECT_EQ(dlg.GetTrial().m_nCurLap, 4);
        EXPECT_TRUE(platform.TimerRunning());
        EXPECT_EQ(Text(Readout::Confirm2A), kRunning);
        EXPECT_EQ(Text(Readout::PenaltyTotal), "8.5");
        AdvanceBy(10);
        // 10000 ms before the question and 10 ms after it make 10010 ms: the lap went on without a
        // restart.
        EXPECT_EQ(Text(Readout::Clock), "00:10.01");
        dlg.OnBnClickedClear();
    }
}

TEST_F(StopCommandsTest, ATickBehindTheQuestionCountsUntilTheAnswer) {
    PressLaps({0, 100000});
    // Two seconds pass while the question is open. Set time 1 had just begun, so 00:02.00 shows
    // that stop takes the time at the answer, not at the click.
    platform.WhileMessageOpen([this] { AdvanceBy(2000); });
    dlg.OnBnClickedStop();
    EXPECT_EQ(Text(Readout::SetTime1), "00:02.00");
}

TEST_F(StopCommandsTest, StopAlwaysFreezesTheClockWithHundredths) {
    WriteFile("stopwatch.ini", "[init]\r\nkeylock=0\r\nlogging=0\r\nhundredth=0");
    // The start-up after the file is written brings the new settings into use.
    stopwatch.StartUp();
    PressAfter(0);
    AdvanceBy(312340);
    // With hundredth=0 the running clock shows the last digit as 0; the stop then writes the full
    // 05:12.34.
    EXPECT_EQ(Text(Readout::Clock), "05:12.30");
    dlg.OnBnClickedStop();
    EXPECT_EQ(Text(Readout::Clock), "05:12.34");
}

TEST_F(StopCommandsTest, StopDuringTheOutLapWritesItsTime) {
    PressAfter(0);
    for (int64_t lap : kTrialLapsMs) {
        // Leaves the loop once lap 11, the out lap, is running, so that the stop closes it and not
        // a press. 61230 ms then read 01:01.23.
        if (dlg.GetTrial().m_nCurLap == 11) break;
        PressAfter(lap);
    }
    AdvanceBy(61230);
    dlg.OnBnClickedStop();
    EXPECT_EQ(Text(Readout::OutLap), "01:01.23");
}

TEST_F(StopCommandsTest, ANewSessionAfterClearAveragesOnlyItsOwnLaps) {
    // Set time and lap are equal, so this session adds no deviation. Lap times left over from it
    // would show in the average speed rather than in the penalty.
    PressLaps({0, 845370, 600000, 600000});  // a first session's set time and lap 1A
    dlg.OnBnClickedClear();
    PressAfter(0);
    for (int64_t lap : kTrialLapsMs) PressAfter(lap);
    EXPECT_EQ(Text(Readout::AvgSpeedTimed), "97.0");
    EXPECT_EQ(Text(Readout::PenaltyTotal), "17.8");
}

TEST_F(StopCommandsTest, PauseFreezesOnlyTheBigClock) {
    PressAfter(0);
    AdvanceBy(465670);  // 07:45.67
    dlg.OnBnClickedPause();
    EXPECT_EQ(Text(Readout::PauseLabel), "ZWISCHENSTOPP:");
    EXPECT_EQ(Text(Readout::Clock), "07:45.67");
    const std::string totalBefore = Text(Readout::TotalTime);
    AdvanceBy(3000);
    EXPECT_EQ(Text(Readout::Clock), "07:45.67");
    EXPECT_NE(Text(Readout::TotalTime), totalBefore);
    // The lap is measured on behind the frozen clock: 465670 + 3000 = 468670 ms. When the pause
    // ends, the clock jumps to the real time, and one more tick makes it 07:48.68.
    EXPECT_EQ(dlg.GetTrial().m_tLapMs, 468670);

    dlg.OnBnClickedPause();
    EXPECT_EQ(Text(Readout::PauseLabel), "");
    AdvanceBy(10);
    EXPECT_EQ(Text(Readout::Clock), "07:48.68");
}

// Without a session the button still switches the label on and off, and the clock stays at zero.
TEST_F(StopCommandsTest, PauseTogglesWithoutASession) {
    dlg.OnBnClickedPause();
    EXPECT_EQ(Text(Readout::PauseLabel), "ZWISCHENSTOPP:");
    EXPECT_EQ(Text(Readout::Clock), "00:00.00");
    dlg.OnBnClickedPause();
    EXPECT_EQ(Text(Readout::PauseLabel), "");
    EXPECT_TRUE(dlg.m_bPauseReady);
}

}  // namespace
}  // namespace lapwatch::test
