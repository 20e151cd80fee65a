#pragma once
// A running session with every aid on, the same for the stopwatch and the
// reference: the press that starts the session, one that starts set time 1,
// which runs for kSetTimeMs (bench/EveryAidSession.h), and one that starts
// confirmation lap 1A, which runs as long again. The span measured is from the second press to the end.
// In it the stopwatch shows its waiting-zone countdown all along, the key-lock
// read-out through the set-time segment and the first seconds of lap 1A, and
// counts the seconds to the set time with the seconds bar and the beeps
// through lap 1A. The reference is pressed at the same moments.

#include <functional>

#include "Subject.h"

namespace lapwatch::bench {

struct SessionHooks {
    // Fills the time until the instant: sleeping, or observing the window.
    std::function<void(double untilMs)> idle;
    // Called at the edges of the measured span with "begin" or "end".
    std::function<void(const char* event)> mark;
};

// False when the program did not start or did not react.
bool RunAidsSession(Subject& subject, const SessionHooks& hooks);

}  // namespace lapwatch::bench
