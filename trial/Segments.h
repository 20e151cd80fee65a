#pragma once
// The eleven segments of a trial and the six confirmation laps among them.

#include <string>

#include "engine/RQZStopwatchDlg.h"

namespace lapwatch {

constexpr int kSegmentCount = 11;
constexpr int kFuelLapsSegment = 6;

enum class SegmentKind { Roaming, SetTime, Confirmation, FuelLaps };

struct SegmentInfo {
    const char* name;  // as the window labels it
    ReadoutText CRQZStopwatchDlg::*display;
    const char* logLabel;  // padded to 18 characters, so times line up in the log
    SegmentKind kind;
};

struct ConfirmationLapInfo {
    int segment;
    int CRQZStopwatchDlg::*setTime;    // hundredths
    int CRQZStopwatchDlg::*setTimeMs;  // milliseconds, for the key lock
    int deviationIndex;  // into m_nLapDeviation
    ReadoutText CRQZStopwatchDlg::*penalty;
    ReadoutText CRQZStopwatchDlg::*deviation;
    const char* name;   // "1A"
    int setLapSegment;  // the set-time lap it repeats
};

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

}  // namespace lapwatch
