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
// The set-time laps and the confirmation laps; false for 0, no session.
bool IsTimedLap(int segment);
// nullptr when the segment is not a confirmation lap
const ConfirmationLapInfo* ConfirmationLapOf(int segment);

}  // namespace lapwatch
