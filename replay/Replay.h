#pragma once
// Runs a trial from recorded crossing instants through the real core on a
// simulated clock. Input: one event a line, "<ms since the first press>
// [take|correct|pause|stop|reset|clear] [yes|no]...", the answers going to the
// questions the command raises (Yes when none is given); blank lines and lines
// starting with '#' are skipped. Output: every message box as it is raised,
// with its answer, and after each event the segment counter and every read-out
// that changed, as "member=text" lines in UTF-8.

#include <iosfwd>
#include <optional>

#include "engine/Durations.h"
#include "engine/Platform.h"

namespace lapwatch {

struct ReplayOptions {
    std::optional<LocalDateTime> sessionStart;  // for the log header; the current time otherwise
    // Beyond two days an instant is a typing error, and ticking through it
    // would take the replay hours.
    long long latestInstantMs = 2LL * kDayMs;
};

// Returns the exit status: 0, or 2 for bad input (reported on err).
int RunReplay(std::istream& in, std::ostream& out, std::ostream& err, const ReplayOptions& options);

}  // namespace lapwatch
