#pragma once
// The programs and settings that the benchmarks compare.

#include "Subject.h"

namespace lapwatch::bench {

// Take-time as the operator uses it with the key lock off and logging on; the
// clock in hundredths, so that the driver sees every tick as the reference's.
extern const SubjectSpec kStopwatchToday;
// The same with the press read at the press ([usercontrol] precise=1).
extern const SubjectSpec kStopwatchPrecise;
// Every aid on (bench/EveryAidSession.h).
extern const SubjectSpec kStopwatchAllAids;
extern const SubjectSpec kReference;

}  // namespace lapwatch::bench
