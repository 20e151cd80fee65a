#pragma once
// The programs and settings that the benchmarks compare.

#include "Subject.h"

namespace lapwatch::bench {

// Take-time as the operator uses it with the key lock off and logging on.
extern const SubjectSpec kStopwatchToday;
// The same with the press read at the press ([usercontrol] precise=1).
extern const SubjectSpec kStopwatchPrecise;
// Every aid on (countdown, key lock, seconds bar, sound) and hundredths on the
// clock, so that every tick changes the clock read-out as the reference's does.
extern const SubjectSpec kStopwatchAllAids;
extern const SubjectSpec kReference;

// The control that switches the stopwatch's key lock, and its read-out.
constexpr int kKeyLockCheckBox = 1098;
constexpr int kKeyLockReadout = 1075;

}  // namespace lapwatch::bench
