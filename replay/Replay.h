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

#include "base/Durations.h"
#include "base/Platform.h"

namespace lapwatch {

struct ReplayOptions {
    std::optional<LocalDateTime> sessionStart;  // for the log header; the current time otherwise
    // Beyond two days an instant is a typing error, and ticking through it
    // would take the replay hours.
    long long latestInstantMs = 2LL * kDayMs;
};

// Returns the exit status: 0, or 2 for bad input (reported on err).
// "YYYY-MM-DD HH:MM", a day that the month has.
bool ParseSessionStart(const char* text, LocalDateTime& time);

int RunReplay(std::istream& in, std::ostream& out, std::ostream& err, const ReplayOptions& options);

// The fixes the parser makes of a receiver's recorded sentences, one a line,
// tab-separated: ISO 8601 UTC time with milliseconds, latitude and longitude
// in degrees (7 decimals), speed in m/s (3), course in degrees (2); "-" for
// what a fix lacks.
void PrintNmeaFixes(std::istream& nmea, std::ostream& out);

// A recorded drive through the stopwatch: each sentence arrives at its own
// time of day plus the transport delay, and the events of keys (milliseconds
// since the drive's first sentence) come in between. Printed as RunReplay
// prints, with "@<ms> crossing" for each take-time a crossing made.
struct DriveReplayOptions {
    long long delayMs = 50;
    std::istream* keys = nullptr;
};
int RunDriveReplay(std::istream& nmea, const DriveReplayOptions& drive, std::ostream& out, std::ostream& err,
                   const ReplayOptions& options);

// A drive whose sentences come stamped with their arrival on the stopwatch's
// clock, "<ms>\t<sentence>" a line, in milliseconds since the first
// sentence's arrival: the receiver's time may disagree with the stopwatch's.
// The key events as for RunDriveReplay; bad input as for RunReplay.
int RunArrivalsReplay(std::istream& arrivals, std::istream* keys, std::ostream& out, std::ostream& err,
                      const ReplayOptions& options);

}  // namespace lapwatch
