/*
 * Checks the correction, which takes back the last press: the running segment is dropped and the
 * one before it runs again from its original start. Its deviation leaves the totals at once, while
 * the displayed totals and averages keep their old text until a segment closes. RunUntilSegment
 * builds the session, Correct clicks the button, and the question that follows counts as confirmed
 * unless a test queues another answer. A correction also marks the averages invalid for the rest
 * of the session.
 */
#include <gtest/gtest.h>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {


// Short laps with the same deviations as the trial's laps: 1A -85, 2A 30, 3A 0,
// 1B -51, 2B 12, 3B 0 (set times 200 and 300 hundredths).
constexpr int64_t kShortLapsMs[11] = {1000, 2000, 2850, 1700, 2000, 1000, 3000, 3510, 2880, 3000, 1000};

class CorrectionTest : public TrialTest {
protected:
    // Starts the session and lets segments 1 to running - 1 close.
    void RunUntilSegment(int running, const int64_t (&lapsMs)[11] = kShortLapsMs) {
        // This press only starts segment 1, so the loop needs running - 1 more, and segment n
        // takes its length from index n - 1.
        PressAfter(0);
        for (int segment = 1; segment < running; ++segment) PressAfter(lapsMs[segment - 1]);
    }
    void Correct() { dlg.OnBnClickedCorrection(); }
};

// The amount taken out belongs to the re-opened segment, not the running one. With 5 running, 2A
// is re-opened and the totals go from 85 + 30 = 115 back to 85. Intro lap, set times and fuel laps
// have no deviation to take out.
TEST_F(CorrectionTest, ReopensTheLastClosedSegmentForEveryRunningSegment) {
    const struct {
        int running;
        int takenOutOfTotals;
    } cases[] = {{2, 0}, {3, 0}, {4, 85}, {5, 30}, {6, 0}, {7, 0}, {8, 0}, {9, 51}, {10, 12}, {11, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.running);
        RunUntilSegment(c.running);
        AdvanceBy(5000);
        const int penaltyBefore = dlg.GetTrial().m_nPenTotal;
        const int deviationBefore = dlg.GetTrial().m_nDevTotal;
        const std::string penaltyTextBefore = Text(Readout::PenaltyTotal);

        Correct();

        const int reopened = c.running - 1;
        EXPECT_EQ(dlg.GetTrial().m_nCurLap, reopened);
        EXPECT_EQ(dlg.GetTrial().m_nLastLap, reopened);
        // The start comes from the stored segment starts, so the time spent in the dropped segment
        // counts towards the re-opened one.
        EXPECT_EQ(dlg.GetTrial().m_tLapStart, dlg.GetTrial().m_tSegmentStart[reopened]);
        EXPECT_EQ(Text(kSegmentReadouts[reopened - 1]), kRunning);
        EXPECT_EQ(Text(kSegmentReadouts[c.running - 1]), "");
        EXPECT_EQ(dlg.GetTrial().m_nPenTotal, penaltyBefore - c.takenOutOfTotals);
        EXPECT_EQ(dlg.GetTrial().m_nDevTotal, deviationBefore - c.takenOutOfTotals);
        EXPECT_EQ(Text(Readout::PenaltyTotal), penaltyTextBefore);  // until the lap closes again
        EXPECT_TRUE(dlg.GetTrial().m_bAveragesInvalid);
        dlg.OnBnClickedClear();
    }
}

TEST_F(CorrectionTest, TheReopenedLapIsTimedFromItsOwnStart) {
    RunUntilSegment(4, kTrialLapsMs);  // 1A closed 0.85 s slower than set time 1
    AdvanceBy(3000);
    Correct();
    AdvanceBy(10);
    EXPECT_EQ(dlg.GetTrial().m_tLapMs, 769050 + 3010);
    EXPECT_EQ(Text(Readout::Deviation1A), "+0.85");  // kept until 1A is closed again
    EXPECT_EQ(Text(Readout::Penalty1A), "8.5");
    // Counted from the press that first closed 1A: 769,050 + 3,110 = 772,160 ms. Against set time
    // 1 of 768,200 ms that is +3.96 s, and the total must read 396, not 85 + 396.
    PressAfter(3010 + 100);  // 1A closes again, 12:52.16 after its start
    EXPECT_EQ(Text(Readout::Confirm1A), "12:52.16");
    EXPECT_EQ(Text(Readout::Deviation1A), "+3.96");
    EXPECT_EQ(dlg.GetTrial().m_nPenTotal, 396);
}

// Totals add the size of a deviation whatever its direction, so the correction has to take out the
// size as well. Subtracting with the wrong sign would leave 50 here instead of 0.
TEST_F(CorrectionTest, ALapFasterThanTheSetTimeAlsoLeavesTheTotals) {
    PressLaps({0, 845370, 768200, 767950});  // 1A 0.25 s fast
    ASSERT_EQ(dlg.GetTrial().m_nLapDeviation[0], 25);
    Correct();
    EXPECT_EQ(dlg.GetTrial().m_nPenTotal, 0);
    EXPECT_EQ(dlg.GetTrial().m_nDevTotal, 0);
}

TEST_F(CorrectionTest, AnsweringNoChangesNothing) {
    RunUntilSegment(5);
    // The answer has to be queued before the click, since the question is answered while the
    // handler runs.
    platform.QueueAnswer(kIdNo);
    Correct();
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 5);
    EXPECT_FALSE(dlg.GetTrial().m_bAveragesInvalid);
    EXPECT_EQ(Text(Readout::Confirm3A), kRunning);
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0].text,
              "Wirklich letzte Runde korrigieren? ACHTUNG: eine Korrektur ist unwiderruflich!");
    EXPECT_EQ(platform.Messages()[0].caption, "Rundenkorrektur best\xE4tigen");
    // The second button is No, so a stray Enter does not confirm a step that cannot be undone.
    EXPECT_EQ(platform.Messages()[0].style, kMbYesNo | kMbIconQuestion | kMbDefaultButton2);
}

// The first correction re-opens 3A, the second 2A, whose 30 hundredths leave the total of 115.
TEST_F(CorrectionTest, TwoCorrectionsInARowTakeBackTwoPresses) {
    RunUntilSegment(6);
    Correct();
    Correct();
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 4);
    EXPECT_EQ(Text(Readout::Confirm2A), kRunning);
    EXPECT_EQ(Text(Readout::Confirm3A), "");
    EXPECT_EQ(Text(Readout::FuelLaps), "");
    EXPECT_EQ(dlg.GetTrial().m_nPenTotal, 85);  // only 1A's deviation is left
    EXPECT_EQ(dlg.GetTrial().m_tLapStart, dlg.GetTrial().m_tSegmentStart[4]);
}

TEST_F(CorrectionTest, AveragesComputedAfterACorrectionReadNotAvailable) {
    RunUntilSegment(11, kTrialLapsMs);
    EXPECT_EQ(Text(Readout::AvgSpeedTimed), "97.0");
    Correct();  // re-opens 3B
    EXPECT_EQ(Text(Readout::AvgSpeedTimed), "97.0");  // until 3B is closed again
    PressAfter(1000);
    EXPECT_EQ(Text(Readout::AvgSpeedTimed), "N/A");
    // Closes the out lap and with it the session. The roaming average is lost too, although only a
    // timed lap was corrected.
    PressAfter(902030);
    EXPECT_EQ(Text(Readout::AvgSpeedRoaming), "N/A");
    // The next session computes its averages again.
    PressLaps({1000, 845370});
    EXPECT_EQ(Text(Readout::AvgSpeedRoaming), "88.6");
}

// There is no earlier segment to re-open, so the intro lap simply runs on.
TEST_F(CorrectionTest, DuringTheIntroLapOnlyTheAveragesAreMarked) {
    RunUntilSegment(1);
    Correct();
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 1);
    EXPECT_EQ(Text(Readout::IntroLap), kRunning);
    EXPECT_TRUE(dlg.GetTrial().m_bAveragesInvalid);
}

}  // namespace
}  // namespace lapwatch::test
