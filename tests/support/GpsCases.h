#pragma once
// The ways a drive goes wrong for GPS timing, each made from a synthetic
// drive round the 20.8 km track with its true crossing instants: what the
// receiver sends and when it arrives on the stopwatch's clock, the crew's
// presses, and the instants that close the segments. The replay test, the
// benchmark and lapwatch-synthetic-drive share them.

#include <optional>
#include <string>
#include <vector>

#include "tests/support/SyntheticDrive.h"

namespace lapwatch::test {

struct GpsCase {
    LineEnds line;
    int periodMs = 100;
    std::vector<SentenceArrival> arrivals;
    // Milliseconds since the first sentence's arrival; the first starts the session.
    std::vector<int64_t> pressesMs;
    // The true instants, on the same clock, of the crossings that close
    // segments 1, 2, ...: segment 1 runs from the first press.
    std::vector<double> closingMs;
};

// The cases by name, for the tools.
const std::vector<std::string>& GpsCaseNames();
// At the case's own rate unless hz names one; nothing for an unknown name.
std::optional<GpsCase> MakeGpsCase(const std::string& name, int hz = 0);

// The lengths of the segments the case's truth gives, ms.
std::vector<double> TrueSegmentsMs(const GpsCase& gpsCase);

}  // namespace lapwatch::test
