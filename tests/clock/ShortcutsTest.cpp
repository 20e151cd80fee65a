/*
 * Sends key codes to the dialog and checks which ones it consumes, what they do to the session and
 * whether the focus lands on the take-time button. The table test starts a fresh session for each
 * key, moves the focus away, sends the key and clears the session again.
 */
#include <gtest/gtest.h>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

using ShortcutsTest = TrialTest;

struct KeyCase {
    unsigned virtualKey;
    bool consumed;
    int curLapAfter;  // a session runs in segment 3 before the key
    bool pausedAfter;
    // Message boxes raised by the key itself, not the total over all cases.
    size_t questionsAfter;
};

TEST_F(ShortcutsTest, KeysDriveTheCommandsAndMoveTheFocusToTheStartButton) {
    const KeyCase cases[] = {
        {0x20, true, 4, false, 0},   // Space: take-time
        {'S', true, 4, false, 0},    // S: take-time
        {'Z', true, 3, true, 0},     // Z: pause
        {'K', true, 2, false, 1},    // K: correction, confirmed
        {0x1B, true, 3, false, 0},   // Esc: swallowed
        {0x0D, false, 3, false, 0},  // Enter: the dialog's own handling
        {'A', false, 3, false, 0},
        {0x70, false, 3, false, 0},  // F1
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.virtualKey);
        PressLaps({0, 1000, 2000});
        platform.FocusElsewhere();
        const size_t messages = platform.Messages().size();
        // A press before the next tick is ignored as a bounce, so a tick has to pass before the
        // key.
        AdvanceBy(10);

        EXPECT_EQ(dlg.OnKeyDown(c.virtualKey), c.consumed);
        EXPECT_EQ(dlg.GetTrial().m_nCurLap, c.curLapAfter);
        EXPECT_EQ(dlg.m_bPaused == 1, c.pausedAfter);
        EXPECT_EQ(platform.Messages().size() - messages, c.questionsAfter);
        EXPECT_EQ(platform.Shown().takeTimeFocused, c.consumed && c.virtualKey != 0x1B);
        if (dlg.m_bPaused) dlg.OnBnClickedPause();
        dlg.OnBnClickedClear();
    }
}

// No segment is closed yet, so no question comes up. The correction button marks the averages
// invalid even here; the key must not.
TEST_F(ShortcutsTest, KDuringTheIntroLapOnlyMovesTheFocus) {
    PressAfter(0);
    platform.FocusElsewhere();
    EXPECT_TRUE(dlg.OnKeyDown('K'));
    EXPECT_TRUE(platform.Messages().empty());
    EXPECT_FALSE(dlg.GetTrial().m_bAveragesInvalid);
    EXPECT_TRUE(platform.Shown().takeTimeFocused);
}

}  // namespace
}  // namespace lapwatch::test
