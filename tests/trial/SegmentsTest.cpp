// The trial's rules by segment, as a crew reads them off the trial's sheet.

#include <gtest/gtest.h>

#include <type_traits>

#include "trial/TrialState.h"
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
    constexpr int kept = std::extent_v<decltype(TrialState::m_tSegmentStart)>;
    for (int segment = -1; segment <= kSegmentCount + 2; ++segment) {
        SCOPED_TRACE(segment);
        EXPECT_EQ(IsCorrectionPossible(segment), CanBeReopened(segment - 1));
        if (CanBeReopened(segment)) EXPECT_LT(segment, kept);
    }
}

// Each confirmation lap repeats a set-time lap driven before it, three laps to
// each set lap, and the six stand in the order 1A to 3B.
TEST(SegmentsTest, ConfirmationLapsRepeatTheSetLapBeforeThem) {
    int lastSegment = 0;
    for (const ConfirmationLapInfo& lap : kConfirmationLaps) {
        SCOPED_TRACE(lap.name);
        const int index = IndexOf(lap);
        EXPECT_EQ(ConfirmationLapOf(lap.segment), &lap);
        EXPECT_EQ(SegmentNo(lap.segment).kind, SegmentKind::Confirmation);
        EXPECT_EQ(SegmentNo(lap.setLapSegment).kind, SegmentKind::SetTime);
        EXPECT_LT(lap.setLapSegment, lap.segment);
        EXPECT_GT(lap.segment, lastSegment);
        EXPECT_EQ(SetLapIndexOf(lap.setLapSegment), index / kConfirmationLapsPerHalf);
        EXPECT_EQ(lap.name[0] - '1', index % kConfirmationLapsPerHalf);
        lastSegment = lap.segment;
    }
    for (int segment = 0; segment <= kSegmentCount + 1; ++segment) {
        SCOPED_TRACE(segment);
        const bool confirmation = IsSegment(segment) && SegmentNo(segment).kind == SegmentKind::Confirmation;
        EXPECT_EQ(ConfirmationLapOf(segment) != nullptr, confirmation);
    }
}

// Set laps 1 and 2 are segments 2 and 7; no other segment has a set lap's place.
TEST(SegmentsTest, SetLapsAreCountedInTheirOrder) {
    const struct {
        int segment;
        std::optional<int> index;
    } cases[] = {{0, std::nullopt}, {1, std::nullopt}, {2, 0}, {3, std::nullopt}, {6, std::nullopt},
                 {7, 1}, {8, std::nullopt}, {11, std::nullopt}, {12, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        EXPECT_EQ(SetLapIndexOf(c.segment), c.index);
    }
}

// The timed average runs over every timed lap of the table, each one track long.
TEST(SegmentsTest, TimedDistanceIsATrackPerTimedLap) {
    int timedLaps = 0;
    for (int segment = 1; segment <= kSegmentCount; ++segment) timedLaps += IsTimedLap(segment);
    EXPECT_EQ(timedLaps, kTimedLapCount);
    EXPECT_EQ(kTimedKm, 166.4);
    EXPECT_EQ(kTrackKm, 20.8);
}

}  // namespace
}  // namespace lapwatch::test
