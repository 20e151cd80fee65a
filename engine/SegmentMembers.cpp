/*
 * Ties the trial's segments and confirmation laps to the stopwatch's read-outs by pointers to
 * members, which a caller applies to its own dialog object.
 */
#include "engine/SegmentMembers.h"

#include <iterator>

namespace lapwatch {
namespace {

using D = CRQZStopwatchDlg;

// Numbers start at 1, places at 0: segment 6, the fuel laps, is at place 5. The assertion below
// checks the count, not the order.
ReadoutText D::*const kDisplays[] = {
    &D::m_strIntroLap,  &D::m_strSetTime1,  &D::m_strConfirm1A, &D::m_strConfirm2A,
    &D::m_strConfirm3A, &D::m_strFuelLaps,  &D::m_strSetTime2,  &D::m_strConfirm1B,
    &D::m_strConfirm2B, &D::m_strConfirm3B, &D::m_strOutLap,
};
static_assert(std::size(kDisplays) == kSegmentCount);

const ConfirmationLapMembers kConfirmationLapMembers[] = {
    {&D::m_strPenalty1A, &D::m_strDeviation1A},
    {&D::m_strPenalty2A, &D::m_strDeviation2A},
    {&D::m_strPenalty3A, &D::m_strDeviation3A},
    {&D::m_strPenalty1B, &D::m_strDeviation1B},
    {&D::m_strPenalty2B, &D::m_strDeviation2B},
    {&D::m_strPenalty3B, &D::m_strDeviation3B},
};
static_assert(std::size(kConfirmationLapMembers) == kConfirmationLapCount);

}  // namespace

// Unchecked: 0 would read before the table.
ReadoutText D::*DisplayMemberOf(int segmentNumber) { return kDisplays[segmentNumber - 1]; }

const ConfirmationLapMembers& MembersOf(const ConfirmationLapInfo& lap) { return kConfirmationLapMembers[IndexOf(lap)]; }

}  // namespace lapwatch
