#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

// The default tunings: 11 minutes, a 30 s buffer, 20 minutes for the fuel laps.
const std::string kKeyLockOn = SettingsWith({{"logging", "0"}, {"hundredth", "1"}});

class KeyLockTest : public TrialTest {
protected:
    KeyLockTest() : TrialTest(kKeyLockOn) {}

    void SwitchLock(int on) {
        platform.SwitchOption(Option::KeyLock, on);
    }
    bool PressAtLapTime(int64_t lapMs) {
        TickAt(lapMs);
        const int before = dlg.GetTrial().m_nCurLap;
        dlg.OnBnClickedStart();
        return dlg.GetTrial().m_nCurLap != before;
    }
};

TEST_F(KeyLockTest, IntroLapIsLockedForElevenMinutes) {
    PressAfter(0);
    TickAt(600000);
    EXPECT_EQ(dlg.m_tKeyLockUntilMs, 660000);
    EXPECT_EQ(Text(Readout::KeyLock), "Tastensperre aktiv!\n(-01:01)");
    TickAt(600001);
    EXPECT_EQ(Text(Readout::KeyLock), "Tastensperre aktiv!\n(-01:00)");
    TickAt(660000);
    EXPECT_EQ(Text(Readout::KeyLock), "");  // the read-out clears while the press is still refused
}

TEST_F(KeyLockTest, APressAtTheThresholdIsRefusedWithoutATrace) {
    PressAfter(0);
    const int64_t start = dlg.GetTrial().m_tLapStart;
    const size_t sounds = platform.Sounds().size();
    const int timerStarts = platform.TimerStarts();

    EXPECT_FALSE(PressAtLapTime(660000));
    EXPECT_EQ(dlg.GetTrial().m_tLapStart, start);
    EXPECT_EQ(platform.Sounds().size(), sounds);
    EXPECT_EQ(platform.TimerStarts(), timerStarts);
    EXPECT_EQ(Text(Readout::IntroLap), kRunning);

    EXPECT_TRUE(PressAtLapTime(660001));
    EXPECT_EQ(Text(Readout::IntroLap), "11:00.00");
}

TEST_F(KeyLockTest, ThresholdBySegment) {
    PressAfter(0);
    const struct {
        int running;
        int thresholdMs;
    } cases[] = {{1, 660000}, {2, 660000}, {3, 690000}, {4, 690000}, {5, 690000}, {6, 1200000},
                 {7, 660000}, {8, 740000}, {9, 740000}, {10, 740000}, {11, 660000}};
    // Set time 1 = 12:00.00, set time 2 = 12:50.00.
    const int64_t lapsMs[] = {700000, 720000, 720000, 720000, 720000, 1300000, 770000, 770000, 770000, 770000};
    for (const auto& c : cases) {
        AdvanceBy(10);
        EXPECT_EQ(dlg.m_tKeyLockUntilMs, c.thresholdMs) << c.running;
        if (c.running < 11) PressAfter(lapsMs[c.running - 1]);
    }
}

TEST_F(KeyLockTest, ReadOutInLap1AStartsAtTheSetTimeLessTheBuffer) {
    PressLaps({0, 700000, 720000});
    TickAt(1);
    EXPECT_EQ(Text(Readout::KeyLock), "Tastensperre aktiv!\n(-11:30)");
}

// A long fuel stop or a red flag: the clock starts a segment again after an
// hour, but the lock judges the whole time since the segment's real start, so
// the real crossing after the restart is taken, in either press mode.
TEST(KeyLockHourTest, ASegmentRestartedAfterAnHourIsJudgedByItsWholeTime) {
    const struct {
        const char* name;
        const char* precise;
        std::vector<int64_t> lapsBefore;  // the restarted segment runs after these
        int64_t afterRestartMs;                     // the crossing, since the restart
    } cases[] = {
        {"fuel laps of 65 minutes", "0", {0, 700000, 720000, 720000, 720000}, 300000},
        {"fuel laps of 65 minutes, precise press", "1", {0, 700000, 720000, 720000, 720000}, 300003},
        {"lap 2A of 61 minutes", "0", {0, 700000, 720000}, 60000},
        {"the intro lap, a second after the restart", "1", {}, 1007},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Trial trial(kKeyLockOn + "\r\nprecise=" + c.precise);
        for (int64_t lap : c.lapsBefore) trial.PressAfter(lap);
        trial.PressAfter(c.lapsBefore.empty() ? 0 : 720000);
        const int running = trial.dlg.GetTrial().m_nCurLap;
        trial.AdvanceBy(3600000);
        ASSERT_EQ(trial.platform.Messages().size(), 1u) << "the hour notice";
        trial.AdvanceBy(10);
        EXPECT_EQ(trial.Text(Readout::KeyLock), "") << "no lock shown after the restart";
        trial.PressAt(trial.dlg.GetTrial().m_tLapStart + c.afterRestartMs);
        EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, running + 1) << "the crossing is taken";
        EXPECT_EQ(trial.Text(kSegmentReadouts[running - 1]).substr(0, 2), "0" + std::to_string(c.afterRestartMs / 60000))
            << "the display keeps the hour dropped";
    }
}

TEST_F(KeyLockTest, ASetTimeShorterThanTheBufferNeverLocks) {
    SwitchLock(0);
    PressLaps({0, 700000, 20000});  // set time 1 = 20 s, buffer 30 s
    SwitchLock(1);
    AdvanceBy(10);
    EXPECT_EQ(dlg.m_tKeyLockUntilMs, -10000);
    EXPECT_EQ(Text(Readout::KeyLock), "");
    EXPECT_TRUE(PressAtLapTime(20));
}

TEST_F(KeyLockTest, SwitchedOffNothingIsRefused) {
    SwitchLock(0);
    PressAfter(0);
    AdvanceBy(10);
    EXPECT_EQ(dlg.m_tKeyLockUntilMs, 0);
    EXPECT_EQ(Text(Readout::KeyLock), "");
    EXPECT_TRUE(PressAtLapTime(20));
}

// Auto-repeat of a held Space key arrives as key-downs every few tens of milliseconds.
TEST_F(KeyLockTest, AHeldKeyIsRefusedUntilTheLockEnds) {
    dlg.OnKeyDown(' ');
    for (int repeat = 0; repeat < 50; ++repeat) {
        AdvanceBy(30);
        EXPECT_TRUE(dlg.OnKeyDown(' '));
    }
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 1);

    SwitchLock(0);
    AdvanceBy(10);
    for (int repeat = 0; repeat < 3; ++repeat) {
        AdvanceBy(30);
        dlg.OnKeyDown(' ');
    }
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 4);
}

}  // namespace
}  // namespace lapwatch::test
