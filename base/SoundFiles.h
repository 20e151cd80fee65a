#pragma once
// The sound files that the stopwatch plays from the working directory.

namespace lapwatch {

extern const char kTakeTimeSound[];    // every accepted take-time
extern const char kLastSecondsSound[];  // each of the last ten seconds before a set time
extern const char kSetTimeSound[];      // the set time reached
extern const char kGpsLostSound[];      // GPS timing lost during a session
extern const char kGpsBackSound[];      // and back

}  // namespace lapwatch
