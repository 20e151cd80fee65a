/*
 * Drives a simulated stopwatch through laps and ticks and checks its two countdowns. One gives the
 * seconds left to set time 1 during lap 1A, with a bar and sound cues; the other is the
 * waiting-zone clock of lap 2A. PressLaps brings the session into the wanted segment, TickAt or
 * AdvanceBy then moves the time on within it, and the expectations read the dialog's fields and
 * the simulated display. The last tests cover the waiting time fields and the option switches.
 */
#include <gtest/gtest.h>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

// The key lock is off because some laps here are far shorter than it allows, such as the 1,000 ms
// lap 3A in the waiting-zone test.
const std::string kCountdownOn =
    SettingsWith({{"logging", "0"}, {"keylock", "0"}, {"hundredth", "1"}, {"activatecountdown", "1"}});

class CountdownTest : public TrialTest {
protected:
    CountdownTest() : TrialTest(kCountdownOn) {}

    // Confirmation lap 1A against set time 1 = 12:00.00 runs.
    void Run1A() { PressLaps({0, 700000, 720000}); }
    int Bar() { return platform.Shown().secondsBarPos; }
    size_t SoundCount() const { return stopwatch.platform.Sounds().size(); }
};

// Before the set time, N is the whole seconds left plus one, and the bar fills once within each
// second. At 69,450 hundredths 2,550 are left, so N is 25 + 1 = 26 and the bar stands at 100 - 50
// = 50. With exactly 3,000 left N is 31 and the bar is still empty; it starts one hundredth later,
// at N = 30.
TEST_F(CountdownTest, SecondsToTargetBarAndCuesAroundSetTime1) {
    const struct {
        int lapHundredths;
        int n;
        const char* readout;
        int bar;
        const char* cue;  // nullptr: no sound at this tick
    } cases[] = {
        {69000, 31, "-31", 0, nullptr},  {69001, 30, "-30", 1, nullptr},
        {69450, 26, "-26", 50, nullptr}, {71000, 11, "-11", 100, nullptr},
        {71001, 10, "-10", 1, "chip076.wav"},
    };
    Run1A();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lapHundredths);
        const size_t soundsBefore = SoundCount();
        TickAt(int64_t{c.lapHundredths} * 10);
        EXPECT_EQ(dlg.m_nSecondsToTarget, c.n);
        EXPECT_EQ(Text(Readout::SecondsToTarget), c.readout);
        EXPECT_EQ(Bar(), c.bar);
        if (c.cue) {
            ASSERT_EQ(SoundCount(), soundsBefore + 1);
            EXPECT_EQ(platform.Sounds().back().file, c.cue);
        } else {
            EXPECT_EQ(SoundCount(), soundsBefore);
        }
    }
    EXPECT_EQ(dlg.m_nNextBeep, 9);
}

TEST_F(CountdownTest, TenBeepsThenTheSetTimeSound) {
    Run1A();
    const size_t before = SoundCount();
    // Runs two seconds past the set time, so that a sound too many would show up in the list.
    AdvanceBy(722000);
    std::vector<std::string> cues;
    std::vector<int64_t> lapTimes;
    for (size_t i = before; i < SoundCount(); ++i) {
        cues.push_back(platform.Sounds()[i].file);
        lapTimes.push_back(platform.Sounds()[i].atMs - dlg.GetTrial().m_tLapStart);
    }
    std::vector<std::string> expected(10, "chip076.wav");
    expected.push_back("chip071.wav");
    EXPECT_EQ(cues, expected);
    // Stops the test before front() and back() could read an empty vector.
    ASSERT_EQ(lapTimes.size(), 11u);
    EXPECT_EQ(lapTimes.front(), 710010);  // the first tick past 9.99 s before the set time: N turns 10
    EXPECT_EQ(lapTimes.back(), 720010);   // the first tick past the set time: N turns 0
    EXPECT_EQ(dlg.m_nNextBeep, 10);
    EXPECT_EQ(Text(Readout::SecondsToTarget), "0");
    EXPECT_EQ(Bar(), 0);
}

// With nothing left N is still 0 + 1 = 1, so zero is reached only one hundredth after the set
// time. Later N goes negative while the read-out stays at "0".
TEST_F(CountdownTest, AtAndPastTheSetTime) {
    Run1A();
    const struct {
        int lapHundredths;
        int n;
        const char* readout;
    } cases[] = {{72000, 1, "-1"}, {72001, 0, "0"}, {72150, 0, "0"}, {72200, -1, "0"}};
    for (const auto& c : cases) {
        TickAt(int64_t{c.lapHundredths} * 10);
        EXPECT_EQ(dlg.m_nSecondsToTarget, c.n) << c.lapHundredths;
        EXPECT_EQ(Text(Readout::SecondsToTarget), c.readout) << c.lapHundredths;
    }
}

TEST_F(CountdownTest, AMissedCueEndsTheSequenceForTheLap) {
    Run1A();
    platform.SwitchOption(Option::Sound, 0);
    AdvanceBy(715000);  // beeps for N = 10 to 5 missed
    platform.SwitchOption(Option::Sound, 1);
    const size_t before = SoundCount();
    // These ten seconds cross the set time at 720,000 ms, so its own sound stays out too, not only
    // the remaining beeps.
    AdvanceBy(10000);
    EXPECT_EQ(SoundCount(), before);
    // PressAfter counts from the previous press, and 715,000 + 10,000 ms have passed since, so
    // this press falls at the current moment.
    PressAfter(725000);  // the next lap re-arms the cues
    EXPECT_EQ(dlg.m_nNextBeep, 10);
}

// Segment 2 is the lap that sets the target, so there is nothing to count towards yet, even at 719
// s.
TEST_F(CountdownTest, NoSecondsToTargetOutsideConfirmationLaps) {
    PressLaps({0, 700000});
    AdvanceBy(719000);  // set time 1 runs
    EXPECT_EQ(Text(Readout::SecondsToTarget), "");
    EXPECT_EQ(Bar(), 0);
}

// The waiting time is 13:00, or 780,000 ms from the start of 2A, shown as whole seconds left plus
// one. At 1,001 ms 778,999 ms are left, which gives 778 + 1 = 779 s, "12:59".
TEST_F(CountdownTest, WaitingZoneCountdownInLap2A) {
    PressLaps({0, 700000, 720000, 720000});
    const struct {
        int64_t lapMs;
        const char* readout;
    } cases[] = {{500, "13:00"}, {1000, "13:00"}, {1001, "12:59"}, {779001, "00:01"},
                 {780000, "00:01"}, {780001, "GO!"}, {900000, "GO!"}};
    for (const auto& c : cases) {
        TickAt(c.lapMs);
        EXPECT_EQ(Text(Readout::Countdown), c.readout) << c.lapMs;
    }
    PressAfter(1000000);
    PressAfter(1000);  // fuel laps run
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 6);
    AdvanceBy(10);
    EXPECT_EQ(Text(Readout::Countdown), "");
}

// Minutes fall back to 13 whether too high, too low or empty; seconds fall back to 59, not to 0.
// Segment 2 runs here, so the check does not wait for lap 2A.
TEST_F(CountdownTest, BadWaitingTimeFieldsFallBackAtTheNextTick) {
    PressLaps({0, 700000});
    const struct {
        WaitingField field;
        const char* typed;
        const char* corrected;
    } cases[] = {{WaitingField::Minutes, "17", "13"}, {WaitingField::Minutes, "", "13"}, {WaitingField::Minutes, "9", "13"}, {WaitingField::Seconds, "75", "59"}, {WaitingField::Seconds, "", "59"}};
    for (const auto& c : cases) {
        platform.TypeIntoField(c.field, c.typed);
        AdvanceBy(10);
        EXPECT_EQ(platform.Shown().FieldText(c.field), c.corrected) << c.typed;
    }
}

TEST_F(CountdownTest, TheWaitingTimeIsCheckedAtEveryPressEvenWithTheCountdownOff) {
    platform.SwitchOption(Option::Countdown, 0);
    platform.TypeIntoField(WaitingField::Minutes, "16");
    platform.TypeIntoField(WaitingField::Seconds, "60");
    PressAfter(0);
    EXPECT_EQ(platform.Shown().FieldText(WaitingField::Minutes), "13");
    EXPECT_EQ(platform.Shown().FieldText(WaitingField::Seconds), "59");
}

TEST_F(CountdownTest, CheckBoxesSwitchTheirControls) {
    for (int on : {0, 1}) {
        platform.SwitchOption(Option::Countdown, on);
        EXPECT_EQ(platform.Shown().IsEnabled(Input::Countdown), on == 1);
        EXPECT_EQ(platform.Shown().IsVisible(Display::Countdown), on == 1);

        platform.SwitchOption(Option::SecondsBar, on);
        EXPECT_EQ(platform.Shown().IsVisible(Display::SecondsBar), on == 1);
    }
}

}  // namespace
}  // namespace lapwatch::test
