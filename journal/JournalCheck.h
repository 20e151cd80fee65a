#pragma once
// Whether a journal's records can have happened in one session: they are
// replayed on a fresh trial, which applies the trial's own rules.

#include <optional>

#include "journal/SessionJournal.h"
#include "trial/TrialState.h"

namespace lapwatch {

// The trial after the journal's records, or nothing when they cannot have
// happened in one session: out of order on the millisecond clock, a
// correction with nothing to take back, a pause released that never began, a
// segment closed with no time or more time than it ran, a lap or a session
// longer than a day, a restart, an option change, a waiting time, a crossing
// or a line before the first press, or the session's end.
// The wall clock may step back between events (time synchronisation does),
// and a take-time's clock behind the records before it, back to its segment's
// start: a crossing is timed at the crossing, and known only at the fix after
// it; a press near the line waits for that fix.
std::optional<TrialState> ReplayedTrial(const JournalSession& journal);

}  // namespace lapwatch
