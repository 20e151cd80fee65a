#include "trial/Segments.h"

#include <iterator>

namespace lapwatch {
namespace {

using D = CRQZStopwatchDlg;

const SegmentInfo kSegments[] = {
    {"Einf\xFChrungsrunde", &D::m_strIntroLap, "Einf\xFChrungsrunde: ", SegmentKind::Roaming},
    {"Setzzeit 1", &D::m_strSetTime1, "Setzzeit 1:       ", SegmentKind::SetTime},
    {"Best\xE4tigungsrunde 1 (1A)", &D::m_strConfirm1A, "Best\xE4tigung 1A:   ", SegmentKind::Confirmation},
    {"Best\xE4tigungsrunde 2 (2A)", &D::m_strConfirm2A, "Best\xE4tigung 2A:   ", SegmentKind::Confirmation},
    {"Best\xE4tigungsrunde 3 (3A)", &D::m_strConfirm3A, "Best\xE4tigung 3A:   ", SegmentKind::Confirmation},
    {"Tankrunde 1+2", &D::m_strFuelLaps, "Tankrunde 1+2:    ", SegmentKind::FuelLaps},
    {"Setzzeit 2", &D::m_strSetTime2, "Setzzeit 2:       ", SegmentKind::SetTime},
    {"Best\xE4tigungsrunde 1 (1B)", &D::m_strConfirm1B, "Best\xE4tigung 1B:   ", SegmentKind::Confirmation},
    {"Best\xE4tigungsrunde 2 (2B)", &D::m_strConfirm2B, "Best\xE4tigung 2B:   ", SegmentKind::Confirmation},
    {"Best\xE4tigungsrunde 3 (3B)", &D::m_strConfirm3B, "Best\xE4tigung 3B:   ", SegmentKind::Confirmation},
    {"Auslaufrunde", &D::m_strOutLap, "Auslaufrunde:     ", SegmentKind::Roaming},
};
static_assert(std::size(kSegments) == kSegmentCount);

const ConfirmationLapInfo kConfirmationLaps[] = {
    {3, &D::m_nSetTime1, &D::m_tSetTime1Ms, 0, &D::m_strPenalty1A, &D::m_strDeviation1A, "1A", 2},
    {4, &D::m_nSetTime1, &D::m_tSetTime1Ms, 1, &D::m_strPenalty2A, &D::m_strDeviation2A, "2A", 2},
    {5, &D::m_nSetTime1, &D::m_tSetTime1Ms, 2, &D::m_strPenalty3A, &D::m_strDeviation3A, "3A", 2},
    {8, &D::m_nSetTime2, &D::m_tSetTime2Ms, 3, &D::m_strPenalty1B, &D::m_strDeviation1B, "1B", 7},
    {9, &D::m_nSetTime2, &D::m_tSetTime2Ms, 4, &D::m_strPenalty2B, &D::m_strDeviation2B, "2B", 7},
    {10, &D::m_nSetTime2, &D::m_tSetTime2Ms, 5, &D::m_strPenalty3B, &D::m_strDeviation3B, "3B", 7},
};

}  // namespace

const SegmentInfo& SegmentNo(int number) { return kSegments[number - 1]; }

bool IsSegment(int number) { return number >= 1 && number <= kSegmentCount; }

bool IsLastSegment(int segment) { return segment == kSegmentCount; }

bool IsTimedLap(int segment) {
    if (!IsSegment(segment)) return false;
    const SegmentKind kind = SegmentNo(segment).kind;
    return kind == SegmentKind::SetTime || kind == SegmentKind::Confirmation;
}

bool IsLastTimedLap(int segment) { return segment == kConfirmationLaps[std::size(kConfirmationLaps) - 1].segment; }

// The last segment is never reopened: its close completes the trial.
bool CanBeReopened(int segment) { return IsSegment(segment) && !IsLastSegment(segment); }

bool IsCorrectionPossible(int running) { return CanBeReopened(running - 1); }

const ConfirmationLapInfo* ConfirmationLapOf(int segment) {
    for (const ConfirmationLapInfo& lap : kConfirmationLaps)
        if (lap.segment == segment) return &lap;
    return nullptr;
}

}  // namespace lapwatch
