#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

// Every aid on, with the default key-lock tunings.
const std::string kAllAidsOn =
    SettingsWith({{"logging", "0"}, {"activatecountdown", "1"}, {"countdownmin", "12"}, {"countdownsec", "30"}});

class AidsTrialTest : public TrialTest {
protected:
    AidsTrialTest() : TrialTest(kAllAidsOn) {}
};

// A confirmation lap beeps in each of its last ten seconds before the set time,
// and sounds the set time once it is passed; every accepted press plays stop.wav.
TEST_F(AidsTrialTest, ACompleteTrialPlaysExactlyTheCuesOfItsLaps) {
    const bool passesSetTime[11] = {false, false, true, false, false, false, false, true, false, false, false};
    const bool isConfirmation[11] = {false, false, true, true, true, false, false, true, true, true, false};
    std::vector<std::string> expected{"stop.wav"};
    for (int segment = 0; segment < 11; ++segment) {
        if (isConfirmation[segment]) {
            expected.insert(expected.end(), 10, "chip076.wav");
            if (passesSetTime[segment]) expected.push_back("chip071.wav");
        }
        expected.push_back("stop.wav");
    }

    std::vector<std::string> countdownTexts;
    PressAfter(0);
    for (int64_t lap : kTrialLapsMs) {
        const int segment = dlg.GetTrial().m_nCurLap;
        PressAfter(lap);
        EXPECT_EQ(dlg.GetTrial().m_nCurLap, segment == 11 ? 0 : segment + 1) << "refused in segment " << segment;
        countdownTexts.push_back(Text(Readout::Countdown));
    }

    std::vector<std::string> played;
    for (const PlayedSound& sound : platform.Sounds()) played.push_back(sound.file);
    EXPECT_EQ(played, expected);
    // As each segment's last tick left it: the waiting time of 12:30 is over by the
    // end of every timed lap, and the countdown is empty in the others.
    const std::vector<std::string> expectedCountdown{"",    "GO!", "GO!", "GO!", "GO!", "",
                                                     "GO!", "GO!", "GO!", "GO!", ""};
    EXPECT_EQ(countdownTexts, expectedCountdown);
}

}  // namespace
}  // namespace lapwatch::test
