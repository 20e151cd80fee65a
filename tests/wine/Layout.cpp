/*
 * Holds the table of the trial's segments, and finds a build by its name and a segment by its
 * number for the tests.
 */
#include "Layout.h"

namespace lapwatch::uitest {

// One per build, each from the build's own header (BuildFacts.cpp).
extern const BuildTraits kStandardBuild;
extern const BuildTraits kLargeBuild;

namespace {

// Addresses only, so nothing here depends on the order in which the source files' objects are
// initialised.
const std::array<const BuildTraits*, 2> kBuilds{&kStandardBuild, &kLargeBuild};

}  // namespace

// An entry's place must be its number less one, as SegmentAt relies on it. The log labels are
// padded with blanks to 18 characters each, so the padding is part of the expected text. Laps 3 to
// 5 confirm segment 2, laps 8 to 10 segment 7.
const std::array<Segment, 11> kSegments{{
    {1, SegmentKind::Roaming, L"Einf\u00FChrungsrunde", kIdIntroLap, "Einf\xFChrungsrunde: ", 0, 0, 0},
    {2, SegmentKind::SetTime, L"Setzzeit 1", kIdSetTime1, "Setzzeit 1:       ", 0, 0, 0},
    {3, SegmentKind::Confirmation, L"Best\u00E4tigung 1A", kIdConfirm1A, "Best\xE4tigung 1A:   ", 2,
     kIdDeviation1A, kIdPenalty1A},
    {4, SegmentKind::Confirmation, L"Best\u00E4tigung 2A", kIdConfirm2A, "Best\xE4tigung 2A:   ", 2,
     kIdDeviation2A, kIdPenalty2A},
    {5, SegmentKind::Confirmation, L"Best\u00E4tigung 3A", kIdConfirm3A, "Best\xE4tigung 3A:   ", 2,
     kIdDeviation3A, kIdPenalty3A},
    {6, SegmentKind::FuelLaps, L"Tankrunde 1+2", kIdFuelLaps, "Tankrunde 1+2:    ", 0, 0, 0},
    {7, SegmentKind::SetTime, L"Setzzeit 2", kIdSetTime2, "Setzzeit 2:       ", 0, 0, 0},
    {8, SegmentKind::Confirmation, L"Best\u00E4tigung 1B", kIdConfirm1B, "Best\xE4tigung 1B:   ", 7,
     kIdDeviation1B, kIdPenalty1B},
    {9, SegmentKind::Confirmation, L"Best\u00E4tigung 2B", kIdConfirm2B, "Best\xE4tigung 2B:   ", 7,
     kIdDeviation2B, kIdPenalty2B},
    {10, SegmentKind::Confirmation, L"Best\u00E4tigung 3B", kIdConfirm3B, "Best\xE4tigung 3B:   ", 7,
     kIdDeviation3B, kIdPenalty3B},
    {11, SegmentKind::Roaming, L"Auslaufrunde", kIdOutLap, "Auslaufrunde:     ", 0, 0, 0},
}};

const BuildTraits* FindBuild(const std::wstring& name) {
    for (const BuildTraits* build : kBuilds) {
        // Compares the characters, not the pointers, and exactly: "Large" finds nothing.
        if (name == build->name) return build;
    }
    return nullptr;
}

std::wstring MainCaption(const BuildTraits& build) {
    return kCaptionStart + std::wstring(build.captionGap) + kCaptionWebAddress;
}

bool IsTimedLap(const Segment& segment) {
    return segment.kind == SegmentKind::SetTime || segment.kind == SegmentKind::Confirmation;
}

// Numbers count from 1; at() throws std::out_of_range for 0 or 12 instead of reading outside the
// table.
const Segment& SegmentAt(int number) { return kSegments.at(number - 1); }

}  // namespace lapwatch::uitest
