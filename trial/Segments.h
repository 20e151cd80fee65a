#pragma once
// The eleven segments of a trial and the six confirmation laps among them, as
// the trial's sheet gives them: the facts the stopwatch, the log, the report
// and the Prognose share. The stopwatch maps them to its read-outs itself
// (engine/SegmentMembers.h).

#include <optional>

namespace lapwatch {

constexpr int kSegmentCount = 11;
constexpr int kFuelLapsSegment = 6;

// One lap of the Nordschleife, from the line to the line.
constexpr double kTrackKm = 20.8;
// The set-time laps and the confirmation laps, over which the timed average runs.
constexpr int kTimedLapCount = 8;
constexpr double kTimedKm = kTrackKm * kTimedLapCount;

enum class SegmentKind { Roaming, SetTime, Confirmation, FuelLaps };

struct SegmentInfo {
    const char* name;      // as the window labels it
    const char* logLabel;  // padded to 18 characters, so times line up in the log
    SegmentKind kind;
};

struct ConfirmationLapInfo {
    int segment;
    const char* name;   // "1A"
    int setLapSegment;  // the set-time lap it repeats
};

// 1A, 2A, 3A against set lap 1, then 1B, 2B, 3B against set lap 2: a lap's
// place here is its index wherever the six are kept side by side.
constexpr int kConfirmationLapCount = 6;
constexpr int kConfirmationLapsPerHalf = 3;
extern const ConfirmationLapInfo kConfirmationLaps[kConfirmationLapCount];

// The two set-time laps, segments 2 and 7.
constexpr int kSetLapCount = 2;

// number 1 to 11
const SegmentInfo& SegmentNo(int number);

// The trial's rules by segment. A segment number of 0 is no session.
// A segment of the trial, not 0 and not past the last.
bool IsSegment(int number);
// The press that closes it completes the trial.
bool IsLastSegment(int segment);
// The set-time laps and the confirmation laps.
bool IsTimedLap(int segment);
// Closing it completes the timed laps, so the timed average can be taken.
bool IsLastTimedLap(int segment);
// A correction can take back the press that closed it and let it run on: its
// start is kept for that.
bool CanBeReopened(int segment);
// A correction is possible while this segment runs: one has closed before it.
bool IsCorrectionPossible(int running);
// nullptr when the segment is not a confirmation lap
const ConfirmationLapInfo* ConfirmationLapOf(int segment);
// Its place in kConfirmationLaps, 0 to 5.
int IndexOf(const ConfirmationLapInfo& lap);
// 0 for set lap 1, 1 for set lap 2; nothing for any other segment.
std::optional<int> SetLapIndexOf(int segment);

}  // namespace lapwatch
