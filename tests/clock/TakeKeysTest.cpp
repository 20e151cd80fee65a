#include "clock/TakeKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

TEST(TakeKeysTest, ReadsNamesAndCodesAndRefusesWhatIsTaken) {
    const struct {
        std::string text;
        std::vector<unsigned> keys;
        std::vector<std::string> wrong;
    } cases[] = {
        {"", {}, {}},
        {"PageDown, Prior,Right , b, F5", {0x22, 0x21, 0x27, 'B', 0x74}, {}},
        {"pagedown,NEXT,enter,F12,f24", {0x22, 0x22, 0x0D, 0x7B, 0x87}, {}},
        {"13, 0x22, 0X42", {0x0D, 0x22, 0x42}, {}},
        {"7,x", {'7', 'X'}, {}},
        {",, Space ,S,", {0x20, 'S'}, {}},  // the keys that already take the time
        {"Z, k, Esc, 27, F10, PageDown", {0x22}, {"Z", "k", "Esc", "27", "F10"}},
        {"Pg Down, F25, F0, 00, 255, 0x1FF, -3, ab", {}, {"Pg Down", "F25", "F0", "00", "255", "0x1FF", "-3", "ab"}},
        // Only an entry that parses whole names a key; codes are never octal.
        {"13x, F1x, F0x5, 0x, 0x 5, Enter!, 013, F05", {0x0D, 0x74}, {"13x", "F1x", "F0x5", "0x", "0x 5", "Enter!"}},
        {std::string("13\0junk, F1\0, 7", 15), {'7'}, {std::string("13\0junk", 7), std::string("F1\0", 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TakeKeyList list = ParseTakeKeys(c.text);
        EXPECT_EQ(list.keys, c.keys);
        EXPECT_EQ(list.wrong, c.wrong);
    }
}

// Each key of the list acts exactly like Space: the focus goes to the
// take-time button and the segment closes.
TEST(TakeKeysTest, EachListedKeyTakesTheTime) {
    const unsigned keys[] = {0x22, 0x21, 0x27, 'B', 0x74, 0x0D, 0x7B};
    for (unsigned key : keys) {
        SCOPED_TRACE(key);
        Trial trial(std::string(kQuietSettings) + "\r\ntakekeys=PageDown,PageUp,Right,B,F5,Enter,F12");
        EXPECT_TRUE(trial.platform.Messages().empty());
        trial.platform.FocusElsewhere();
        EXPECT_TRUE(trial.dlg.OnKeyDown(key));
        EXPECT_TRUE(trial.platform.Shown().takeTimeFocused);
        trial.AdvanceBy(845370);
        EXPECT_TRUE(trial.dlg.OnKeyDown(key));
        EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 2);
        EXPECT_EQ(trial.Text(Readout::IntroLap), "14:05.37");
    }
}

// Absent, no key is added; Z, K and Esc keep their meaning whatever the list says.
TEST(TakeKeysTest, WithoutTheListOnlySpaceAndSTakeTheTime) {
    Trial trial;
    EXPECT_FALSE(trial.dlg.OnKeyDown(0x22));
    EXPECT_FALSE(trial.dlg.OnKeyDown(0x0D));
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 0);
}

TEST(TakeKeysTest, WrongEntriesAreReportedOnceAndTheOthersWork) {
    Trial trial(std::string(kQuietSettings) + "\r\ntakekeys=Z, PageDown, Foo");
    ASSERT_EQ(trial.platform.Messages().size(), 1u);
    const ShownMessage& shown = trial.platform.Messages()[0];
    EXPECT_EQ(shown.caption, "takekeys");
    EXPECT_EQ(shown.style, static_cast<unsigned>(kMbIconError));
    EXPECT_NE(shown.text.find("\"Z\", \"Foo\" werden ignoriert"), std::string::npos) << shown.text;
    EXPECT_TRUE(trial.dlg.OnKeyDown(0x22));
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 1);
    EXPECT_TRUE(trial.dlg.OnKeyDown('Z'));  // still the pause
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 1);
    EXPECT_EQ(trial.dlg.m_bPaused, 1);
}

}  // namespace
}  // namespace lapwatch::test
