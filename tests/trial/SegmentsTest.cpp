// The trial's rules by segment, as a crew reads them off the trial's sheet.

#include <gtest/gtest.h>

#include <type_traits>

#include "trial/Segments.h"

namespace lapwatch::test {
namespace {

TEST(SegmentsTest, WhatEachSegmentAllows) {
    const struct {
        int segment;
        bool isSegment;
        bool timed;
        bool lastTimed;
        bool last;
        bool reopenable;
        bool correctable;  // a correction is possible while it runs
    } cases[] = {
        {0, false, false, false, false, false, false},  // no session
        {1, true, false, false, false, true, false},    // intro lap: nothing closed yet
        {2, true, true, false, false, true, true},      // set time 1
        {3, true, true, false, false, true, true},
        {5, true, true, false, false, true, true},
        {6, true, false, false, false, true, true},     // fuel laps
        {7, true, true, false, false, true, true},      // set time 2
        {10, true, true, true, false, true, true},      // 3B, the last timed lap
        {11, true, false, false, true, false, true},    // out lap: its close completes the trial
        {12, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        EXPECT_EQ(IsSegment(c.segment), c.isSegment);
        EXPECT_EQ(IsTimedLap(c.segment), c.timed);
        EXPECT_EQ(IsLastTimedLap(c.segment), c.lastTimed);
        EXPECT_EQ(IsLastSegment(c.segment), c.last);
        EXPECT_EQ(CanBeReopened(c.segment), c.reopenable);
        EXPECT_EQ(IsCorrectionPossible(c.segment), c.correctable);
    }
}

// A correction reopens the segment before the running one from its kept
// start, and only segments whose start fits the stopwatch's store are kept.
TEST(SegmentsTest, EveryCorrectionReopensASegmentWhoseStartIsKept) {
    constexpr int kept = std::extent_v<decltype(CRQZStopwatchDlg::m_tSegmentStart)>;
    for (int segment = -1; segment <= kSegmentCount + 2; ++segment) {
        SCOPED_TRACE(segment);
        EXPECT_EQ(IsCorrectionPossible(segment), CanBeReopened(segment - 1));
        if (CanBeReopened(segment)) EXPECT_LT(segment, kept);
    }
}

}  // namespace
}  // namespace lapwatch::test
