// A record file keeps each failed call as its failure, writes what waits only
// when told and never again after a failure, and leaves no file with a hole
// when it is rewritten whole.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "records/RecordFile.h"
#include "replay/SimulatedPlatform.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

const char kName[] = "record.txt";

class RecordFileTest : public ::testing::Test {
protected:
    ScopedWorkingDirectory directory;
    SimulatedPlatform platform;
    RecordFile file{platform, kName, RecordDurability::Disk};

    std::optional<std::string> OnDisk() const {
        if (!FileExists(kName)) return std::nullopt;
        return ReadFile(kName);
    }
};

// Two records written one at a time, then the file closed, with one call failing.
struct FailureCase {
    std::optional<FileCall> failing;
    std::optional<std::string> onDisk;  // a write takes half its bytes, a flush all of them
    bool closed;                        // what Close says
};

TEST_F(RecordFileTest, EachFailedCallIsKeptAndNothingIsWrittenAfterIt) {
    const FailureCase cases[] = {
        {std::nullopt, "first\nsecond\n", true},
        {FileCall::Open, std::nullopt, true},
        {FileCall::Write, "fir", true},
        {FileCall::Flush, "first\n", true},
        {FileCall::Close, "first\nsecond\n", false},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.failing ? static_cast<int>(*failure.failing) : -1);
        std::remove(kName);
        platform.ClearFileFaults();
        if (failure.failing) platform.FailFileCall(kName, *failure.failing);
        const bool opened = file.Open(RecordOpening::Afresh);
        file.Add("first\n");
        const bool firstWritten = file.Write();
        file.Add("second\n");
        EXPECT_EQ(file.HasPending(), firstWritten);
        const bool secondWritten = file.Write();
        EXPECT_EQ(file.Close(), failure.closed);

        EXPECT_EQ(OnDisk(), failure.onDisk);
        EXPECT_EQ(file.HasFailed(), failure.failing.has_value());
        EXPECT_EQ(opened, failure.failing != FileCall::Open);
        EXPECT_EQ(firstWritten && secondWritten, !failure.failing || failure.failing == FileCall::Close);
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST_F(RecordFileTest, WhatWaitsGoesOutOnlyWhenWrittenOrClosed) {
    ASSERT_TRUE(file.Open(RecordOpening::Afresh));
    file.Add("a");
    file.Add("b");
    EXPECT_EQ(OnDisk(), "");
    EXPECT_TRUE(file.Write());
    EXPECT_EQ(OnDisk(), "ab");
    file.Add("c");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(OnDisk(), "abc");
    // Opened again at its end, the file goes on; afresh, it starts empty.
    ASSERT_TRUE(file.Open(RecordOpening::AtEnd));
    file.Add("d");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(OnDisk(), "abcd");
    ASSERT_TRUE(file.Open(RecordOpening::Afresh));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(OnDisk(), "");
}

TEST_F(RecordFileTest, NothingWaitsWhileTheFileIsNotOpen) {
    file.Add("lost");
    EXPECT_FALSE(file.HasPending());
    EXPECT_FALSE(file.Write());
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.HasFailed());
}

// Rewritten whole over an older file, with one call failing: a file that is
// not whole is gone, and a close of the older file that failed is forgotten.
TEST_F(RecordFileTest, ARewriteLeavesTheWholeBytesOrNoFile) {
    const FailureCase cases[] = {
        {std::nullopt, "whole\n", true},
        {FileCall::Open, std::nullopt, true},
        {FileCall::Write, std::nullopt, true},
        {FileCall::Flush, std::nullopt, true},
        {FileCall::Close, "whole\n", true},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.failing ? static_cast<int>(*failure.failing) : -1);
        platform.ClearFileFaults();
        ASSERT_TRUE(file.Open(RecordOpening::Afresh));
        file.Add("older\n");
        ASSERT_TRUE(file.Write());
        if (failure.failing) platform.FailFileCall(kName, *failure.failing);
        const bool rewritten = file.Rewrite("whole\n");
        EXPECT_EQ(OnDisk(), failure.onDisk);
        EXPECT_EQ(rewritten, failure.onDisk.has_value());
        EXPECT_EQ(file.HasFailed(), !rewritten);
        EXPECT_EQ(file.IsOpen(), rewritten);
        EXPECT_TRUE(file.Close());
    }
}

TEST_F(RecordFileTest, AFailureIsKeptUntilTheFileOpensOrIsDiscarded) {
    platform.FailFileCall(kName, FileCall::Write);
    ASSERT_TRUE(file.Open(RecordOpening::Afresh));
    file.Add("x");
    EXPECT_FALSE(file.Write());
    file.Remove();
    EXPECT_TRUE(file.HasFailed());
    EXPECT_FALSE(FileExists(kName));

    ASSERT_TRUE(file.Open(RecordOpening::AtEnd));
    EXPECT_FALSE(file.HasFailed());

    platform.FailFileCall(kName, FileCall::Open);
    EXPECT_FALSE(file.Open(RecordOpening::AtEnd));
    file.Discard();
    EXPECT_FALSE(file.HasFailed());
    EXPECT_FALSE(FileExists(kName));
}

// Bytes that did not reach the disk after all: what waits is dropped too, as
// the writer starts over or gives the file up.
TEST_F(RecordFileTest, ALateFailureLetsTheOpenFileGo) {
    EXPECT_FALSE(file.FailLate());
    EXPECT_FALSE(file.HasFailed());

    ASSERT_TRUE(file.Open(RecordOpening::Afresh));
    file.Add("written\n");
    ASSERT_TRUE(file.Write());
    file.Add("waiting\n");
    EXPECT_TRUE(file.FailLate());
    EXPECT_TRUE(file.HasFailed());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(OnDisk(), "written\n");
}

}  // namespace
}  // namespace lapwatch::test
