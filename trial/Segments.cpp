/*
 * Holds the trial's fixed tables and answers questions about segment numbers from them. Segments
 * are numbered from 1, while the tables and the indexes derived from them start at 0. The rules
 * build on one another: a correction depends on whether the previous segment can be reopened,
 * which depends on the range check.
 */
#include "trial/Segments.h"

#include <iterator>

namespace lapwatch {
namespace {

// Row order is the segment number. Umlauts are single Windows-1252 bytes; a hex escape takes in
// every hex digit after it, so the letter that follows must not be one.
const SegmentInfo kSegments[] = {
    {"Einf\xFChrungsrunde", "Einf\xFChrungsrunde: ", SegmentKind::Roaming},
    {"Setzzeit 1", "Setzzeit 1:       ", SegmentKind::SetTime},
    {"Best\xE4tigungsrunde 1 (1A)", "Best\xE4tigung 1A:   ", SegmentKind::Confirmation},
    {"Best\xE4tigungsrunde 2 (2A)", "Best\xE4tigung 2A:   ", SegmentKind::Confirmation},
    {"Best\xE4tigungsrunde 3 (3A)", "Best\xE4tigung 3A:   ", SegmentKind::Confirmation},
    {"Tankrunde 1+2", "Tankrunde 1+2:    ", SegmentKind::FuelLaps},
    {"Setzzeit 2", "Setzzeit 2:       ", SegmentKind::SetTime},
    {"Best\xE4tigungsrunde 1 (1B)", "Best\xE4tigung 1B:   ", SegmentKind::Confirmation},
    {"Best\xE4tigungsrunde 2 (2B)", "Best\xE4tigung 2B:   ", SegmentKind::Confirmation},
    {"Best\xE4tigungsrunde 3 (3B)", "Best\xE4tigung 3B:   ", SegmentKind::Confirmation},
    {"Auslaufrunde", "Auslaufrunde:     ", SegmentKind::Roaming},
};
static_assert(std::size(kSegments) == kSegmentCount);

}  // namespace

const ConfirmationLapInfo kConfirmationLaps[kConfirmationLapCount] = {
    {3, "1A", 2}, {4, "2A", 2}, {5, "3A", 2}, {8, "1B", 7}, {9, "2B", 7}, {10, "3B", 7},
};

// Does no range check: a number that may be 0 or past 11 must pass IsSegment first.
const SegmentInfo& SegmentNo(int number) { return kSegments[number - 1]; }

bool IsSegment(int number) { return number >= 1 && number <= kSegmentCount; }

bool IsLastSegment(int segment) { return segment == kSegmentCount; }

bool IsTimedLap(int segment) {
    if (!IsSegment(segment)) return false;
    const SegmentKind kind = SegmentNo(segment).kind;
    return kind == SegmentKind::SetTime || kind == SegmentKind::Confirmation;
}

bool IsLastTimedLap(int segment) { return segment == kConfirmationLaps[kConfirmationLapCount - 1].segment; }

// The last segment is never reopened: its close completes the trial.
bool CanBeReopened(int segment) { return IsSegment(segment) && !IsLastSegment(segment); }

// With segment 1 running, the one before is 0, which is no segment, so the answer is no.
bool IsCorrectionPossible(int running) { return CanBeReopened(running - 1); }

const ConfirmationLapInfo* ConfirmationLapOf(int segment) {
    for (const ConfirmationLapInfo& lap : kConfirmationLaps)
        if (lap.segment == segment) return &lap;
    return nullptr;
}

// The index comes from the address, so lap must refer to an element of kConfirmationLaps, not to a
// copy.
int IndexOf(const ConfirmationLapInfo& lap) { return static_cast<int>(&lap - kConfirmationLaps); }

std::optional<int> SetLapIndexOf(int segment) {
    if (!IsSegment(segment) || SegmentNo(segment).kind != SegmentKind::SetTime) return std::nullopt;
    int index = 0;
    // Counts the set-time laps before this one: none before segment 2 gives 0, and segment 2
    // before segment 7 gives 1.
    for (int before = 1; before < segment; ++before)
        if (SegmentNo(before).kind == SegmentKind::SetTime) ++index;
    return index;
}

}  // namespace lapwatch
