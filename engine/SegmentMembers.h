#pragma once
// The stopwatch's members that belong to each segment and each confirmation
// lap of the trial's table (trial/Segments.h), in the table's order.

#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"

namespace lapwatch {

// The read-out of segment number 1 to 11.
ReadoutText CRQZStopwatchDlg::*DisplayMemberOf(int segmentNumber);

struct ConfirmationLapMembers {
    ReadoutText CRQZStopwatchDlg::*penalty;
    ReadoutText CRQZStopwatchDlg::*deviation;
};
const ConfirmationLapMembers& MembersOf(const ConfirmationLapInfo& lap);

}  // namespace lapwatch
