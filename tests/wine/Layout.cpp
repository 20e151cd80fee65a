#include "Layout.h"

namespace lapwatch::uitest {

namespace {

const std::array<BuildTraits, 2> kBuilds{{
    {L"standard", 8, 1101, 1102, 35},
    {L"large", 7, 1102, 1101, 50},
}};

}  // namespace

const std::array<Segment, 11> kSegments{{
    {1, SegmentKind::Roaming, L"Einf\u00FChrungsrunde", 1008, "Einf\xFChrungsrunde: ", 0, 0, 0},
    {2, SegmentKind::SetTime, L"Setzzeit 1", 1010, "Setzzeit 1:       ", 0, 0, 0},
    {3, SegmentKind::Confirmation, L"Best\u00E4tigung 1A", 1012, "Best\xE4tigung 1A:   ", 2, 1030,
     1035},
    {4, SegmentKind::Confirmation, L"Best\u00E4tigung 2A", 1014, "Best\xE4tigung 2A:   ", 2, 1029,
     1036},
    {5, SegmentKind::Confirmation, L"Best\u00E4tigung 3A", 1016, "Best\xE4tigung 3A:   ", 2, 1031,
     1037},
    {6, SegmentKind::FuelLaps, L"Tankrunde 1+2", 1049, "Tankrunde 1+2:    ", 0, 0, 0},
    {7, SegmentKind::SetTime, L"Setzzeit 2", 1018, "Setzzeit 2:       ", 0, 0, 0},
    {8, SegmentKind::Confirmation, L"Best\u00E4tigung 1B", 1020, "Best\xE4tigung 1B:   ", 7, 1032,
     1038},
    {9, SegmentKind::Confirmation, L"Best\u00E4tigung 2B", 1022, "Best\xE4tigung 2B:   ", 7, 1033,
     1039},
    {10, SegmentKind::Confirmation, L"Best\u00E4tigung 3B", 1024, "Best\xE4tigung 3B:   ", 7, 1034,
     1040},
    {11, SegmentKind::Roaming, L"Auslaufrunde", 1027, "Auslaufrunde:     ", 0, 0, 0},
}};

const BuildTraits* FindBuild(const std::wstring& name) {
    for (const BuildTraits& build : kBuilds) {
        if (name == build.name) return &build;
    }
    return nullptr;
}

std::wstring MainCaption(const BuildTraits& build) {
    return kCaptionStart + std::wstring(build.captionBlanks, L' ') + kCaptionWebAddress;
}

bool IsTimedLap(const Segment& segment) {
    return segment.kind == SegmentKind::SetTime || segment.kind == SegmentKind::Confirmation;
}

const Segment& SegmentAt(int number) { return kSegments.at(number - 1); }

}  // namespace lapwatch::uitest
