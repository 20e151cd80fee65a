// The disk's answer to a write through may come after the write, when the
// Windows side flushes on a thread of its own: a journal whose bytes did not
// reach the disk is written whole again at the next tick, and a disk that
// takes nothing is said in the caption as a write that fails at once is.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "journal/SessionJournal.h"
#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

constexpr int64_t kLapMs = 600000;
constexpr int64_t kTickMs = 20;

class LateWriteFailureTest : public TrialTest {
protected:
    // Two presses journaled; the disk then loses what the last write put there.
    std::string JournalOfTwoPresses() {
        PressLaps({kLapMs, kLapMs});
        const std::string written = ReadFile(kJournalFileName);
        WriteFile(kJournalFileName, written.substr(0, written.size() / 2));
        return written;
    }
    std::optional<std::string> JournalOnDisk() {
        if (!FileExists(kJournalFileName)) return std::nullopt;
        return ReadFile(kJournalFileName);
    }
};

TEST_F(LateWriteFailureTest, AJournalTheDiskLostIsWrittenWholeAtTheNextTick) {
    const std::string whole = JournalOfTwoPresses();
    const size_t captions = platform.WindowWarnings().size();
    platform.FailWriteLate(kJournalFileName);
    AdvanceBy(kTickMs);
    EXPECT_EQ(JournalOnDisk(), whole);
    EXPECT_EQ(platform.WindowWarnings().size(), captions) << "nothing is missing, nothing to say";
    // It goes on from the file written again.
    PressAfter(kLapMs);
    JournalSession journal;
    ASSERT_TRUE(ParseJournal(*JournalOnDisk(), journal));
    EXPECT_EQ(journal.records.size(), 3u);
    EXPECT_FALSE(journal.lastRecordCut);
}

TEST_F(LateWriteFailureTest, AJournalThatCannotBeWrittenAgainIsSaidUntilAnEventWritesIt) {
    JournalOfTwoPresses();
    platform.FailFileCall(kJournalFileName, FileCall::Open, 1, true);
    platform.FailWriteLate(kJournalFileName);
    AdvanceBy(kTickMs);
    EXPECT_EQ(platform.WindowWarning(), kJournalNotWrittenWarning);
    EXPECT_EQ(JournalOnDisk(), std::nullopt) << "no journal that misses a press";

    platform.ClearFileFaults();
    PressAfter(kLapMs);
    EXPECT_EQ(platform.WindowWarning(), "");
    JournalSession journal;
    ASSERT_TRUE(ParseJournal(*JournalOnDisk(), journal));
    EXPECT_EQ(journal.records.size(), 3u);
}

// Another writer's file, or one of no writer, is no concern of the journal's.
TEST_F(LateWriteFailureTest, ALateFailureOfAnotherFileLeavesTheJournal) {
    PressLaps({kLapMs, kLapMs});
    const std::string written = ReadFile(kJournalFileName);
    const char* const names[] = {"RQZ_Logfile.txt", "RQZ_GPS.nmea", "other.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const size_t captions = platform.WindowWarnings().size();
        WriteFile(kJournalFileName, "");
        platform.FailWriteLate(name);
        AdvanceBy(kTickMs);
        EXPECT_EQ(platform.WindowWarnings().size(), captions);
        EXPECT_EQ(JournalOnDisk(), "") << "not written again";
    }
}

}  // namespace
}  // namespace lapwatch::test
