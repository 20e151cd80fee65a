/*
 * Drives a simulated session through the dialog's own timer and compares the window with the
 * dialog's data after each tick, so a refresh that skips a changed value is caught at the tick
 * where it happens. A second test works on a single read-out text and pins down the change flags:
 * one that each text hands out once, and one bool it reports to from outside.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

using D = CRQZStopwatchDlg;

const struct OptionMember {
    Option option;
    int StopwatchOptions::*member;
    const char* name;
} kOptionMembers[] = {
    {Option::Logging, &StopwatchOptions::m_bLogging, "m_bLogging"},       {Option::Sound, &StopwatchOptions::m_bSound, "m_bSound"},
    {Option::Countdown, &StopwatchOptions::m_bCountdown, "m_bCountdown"}, {Option::KeyLock, &StopwatchOptions::m_bKeyLock, "m_bKeyLock"},
    {Option::SecondsBar, &StopwatchOptions::m_bSecondsBar, "m_bSecondsBar"},
};

// A refresh passes over the read-outs that did not change; whatever did change
// must still reach the window. Short laps keep every read-out moving: the
// countdown runs out within a lap, the key lock counts down, a pause and a
// correction come in between.
TEST(RefreshTest, AfterEveryTickTheWindowShowsEveryBoundMember) {
    // The countdown of 0 min 12 s is shorter than the shortest lap fed below, 17000 ms.
    Trial trial(SettingsWith({{"logging", "0"}, {"activatecountdown", "1"}, {"countdownmin", "0"},
                              {"countdownsec", "12"}, {"hundredth", "1"}}));
    std::string firstMismatch;
    int ticks = 0;
    // The handler calls OnTimer itself and only then reads the window, so each comparison sees the
    // state right after that tick's refresh.
    trial.platform.SetTickHandler([&] {
        trial.dlg.OnTimer(1);
        ++ticks;
        const SimulatedWindow& shown = trial.platform.Shown();
        for (size_t i = 0; i < kReadoutCount; ++i) {
            const Readout readout = static_cast<Readout>(i);
            // Only the first mismatch is kept, because later ones may just follow from it; the
            // message then names the earliest tick.
            if (shown.Text(readout) != trial.dlg.ReadoutOf(readout).str() && firstMismatch.empty())
                firstMismatch = std::string(NameOf(readout)) + " at tick " + std::to_string(ticks);
        }
        for (const OptionMember& option : kOptionMembers)
            if (shown.Checked(option.option) != trial.dlg.GetOptions().*option.member && firstMismatch.empty())
                firstMismatch = std::string(option.name) + " at tick " + std::to_string(ticks);
    });

    trial.PressAfter(0);
    for (int64_t lapMs : {31000, 20000, 20500, 19900}) trial.PressAfter(lapMs);
    trial.dlg.OnBnClickedPause();
    trial.AdvanceBy(3000);
    trial.dlg.OnBnClickedPause();
    for (int64_t lapMs : {17000, 41000, 21000, 21200}) trial.PressAfter(lapMs);
    trial.dlg.OnBnClickedCorrection();
    for (int64_t lapMs : {20900, 21000, 21000, 30000}) trial.PressAfter(lapMs);
    trial.dlg.OnBnClickedClear();
    trial.AdvanceBy(1000);

    EXPECT_EQ(firstMismatch, "");
    // The times up to the clear add up to 287500 ms, about 28750 ticks of 10 ms. The lower bound
    // proves that the comparisons really ran, since an empty firstMismatch alone would also pass
    // without ticks.
    EXPECT_GT(ticks, 25000);
    EXPECT_EQ(trial.platform.Messages().size(), 2u) << "the correction's and the clear's questions, nothing else";
}

TEST(RefreshTest, AReadoutCountsAsChangedOnlyWhenItsTextChanges) {
    bool anyChanged = false;
    ReadoutText readout;
    readout.ReportChangesTo(anyChanged);
    // A new text starts with a change pending, though the shared flag stays false. Taking it here
    // clears it, so the next checks see only changes made by assignments.
    EXPECT_TRUE(readout.TakeChange()) << "the window has not been given a new read-out";
    EXPECT_FALSE(readout.TakeChange());

    readout = "";
    EXPECT_FALSE(readout.TakeChange());
    EXPECT_FALSE(anyChanged);

    readout = "12:48.20";
    EXPECT_TRUE(anyChanged);
    EXPECT_TRUE(readout.TakeChange());
    // The same text arrives as a std::string this time: equal content is no change, whichever type
    // it is assigned from.
    readout = std::string("12:48.20");
    EXPECT_FALSE(readout.TakeChange());

    readout.clear();
    EXPECT_TRUE(readout.TakeChange());
    EXPECT_EQ(readout, "");
}

}  // namespace
}  // namespace lapwatch::test
