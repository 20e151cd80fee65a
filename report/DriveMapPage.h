#pragma once
// The map of a session's drive on the page: for each confirmation lap the
// track, the timing line and the lap's path coloured by its delta to its set
// lap; north up, one scale for all, a scale bar of a round length.

#include <string>

#include "report/DriveMap.h"
#include "report/Html.h"

namespace lapwatch {

// The scale bar's length: the longest of 1, 2 and 5 times a power of ten
// metres that is at most the given length.
double RoundLengthAtMost(double metres);

// The CSS class of a stretch of a lap by its delta: the Prognose window's band.
const char* DeltaBandClass(std::optional<double> deltaSeconds);

void WriteDriveMap(Html& html, const DriveMap& map, long sessionNumber);

}  // namespace lapwatch
