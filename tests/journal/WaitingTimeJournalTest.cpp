// A waiting time typed into the countdown's fields is in the journal as soon
// as the fields hold one, so a session resumed after a crash shows it, though
// no press followed.

#include <gtest/gtest.h>

#include <string>

#include "journal/SessionJournal.h"
#include "replay/SimulatedStopwatch.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

const char kCountdownOn[] =
    "[init]\r\nsound_on=0\r\nlogging=0\r\nkeylock=0\r\nactivatecountdown=1\r\ncountdownmin=10\r\n"
    "countdownsec=30\r\nhundredth=1\r\nprogressbar=1";

constexpr int64_t kPressesMs[] = {0, 75000, 145000};  // set time 1, then lap 1A running
constexpr int64_t kTypedAtMs = 150000;
constexpr int64_t kDowntimeMs = 7000;

size_t CountOf(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// What happens after the typing and before the kill.
enum class Then { Nothing, Tick, Pause };

TEST(WaitingTimeJournalTest, AWaitingTimeTypedAfterTheLastPressIsResumed) {
    const struct {
        const char* name;
        const char* minutes[2];  // typed one after the other; "" types nothing
        const char* seconds;
        Then then;  // a tick corrects what the fields hold; a pause is journaled before it
        const char* resumedMinutes;
        const char* resumedSeconds;
        size_t records;  // "waiting" lines in the journal at the kill
    } cases[] = {
        {"typed digit by digit", {"1", "12"}, "45", Then::Nothing, "12", "45", 2},
        {"minutes only", {"1", "14"}, "", Then::Nothing, "14", "30", 1},
        {"half typed at the kill", {"", "1"}, "", Then::Nothing, "10", "30", 0},
        {"out of range, corrected by the tick", {"", "17"}, "", Then::Tick, "13", "30", 1},
        {"out of range, journaled by a pause as the tick corrects it", {"", "17"}, "", Then::Pause, "13", "30", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        WriteFile("stopwatch.ini", kCountdownOn);
        {
            SimulatedStopwatch killed;
            killed.StartUp();
            for (int64_t at : kPressesMs) {
                killed.platform.AdvanceTo(at);
                killed.dlg.OnBnClickedStart();
            }
            killed.platform.AdvanceTo(kTypedAtMs - 5);  // between two ticks
            for (const char* typed : c.minutes)
                if (*typed) killed.platform.TypeIntoField(WaitingField::Minutes, typed);
            if (*c.seconds) killed.platform.TypeIntoField(WaitingField::Seconds, c.seconds);
            if (c.then == Then::Tick) killed.platform.AdvanceBy(10);
            if (c.then == Then::Pause) killed.dlg.OnBnClickedPause();
            EXPECT_EQ(CountOf(ReadFile(kJournalFileName), "\nwaiting "), c.records);
        }
        SimulatedStopwatch resumed(static_cast<uint32_t>(kTypedAtMs + kDowntimeMs));
        resumed.platform.SetWallClock(kSimulatedWallClockStartMs + kTypedAtMs + kDowntimeMs);
        resumed.StartUp();
        ASSERT_EQ(resumed.platform.Messages().size(), 1u);
        EXPECT_EQ(resumed.platform.Messages()[0].caption, "Messung fortsetzen");
        EXPECT_EQ(resumed.dlg.GetTrial().m_nCurLap, 3);
        EXPECT_EQ(resumed.platform.Shown().FieldText(WaitingField::Minutes), c.resumedMinutes);
        EXPECT_EQ(resumed.platform.Shown().FieldText(WaitingField::Seconds), c.resumedSeconds);
        // The resume's own writes to the fields add no record.
        EXPECT_EQ(CountOf(ReadFile(kJournalFileName), "\nwaiting "), c.records);
    }
}

// Before the first press there is no session to journal; the settings keep
// the waiting time on close as before.
TEST(WaitingTimeJournalTest, NothingIsJournaledWithoutASession) {
    ScopedWorkingDirectory directory;
    WriteFile("stopwatch.ini", kCountdownOn);
    SimulatedStopwatch stopwatch;
    stopwatch.StartUp();
    stopwatch.platform.TypeIntoField(WaitingField::Minutes, "12");
    EXPECT_FALSE(FileExists(kJournalFileName));
}

}  // namespace
}  // namespace lapwatch::test
