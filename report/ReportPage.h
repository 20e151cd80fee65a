#pragma once
// The page of a session log ("Auswertung"): one self-contained HTML5 file in
// UTF-8 with German texts, inline SVG charts drawn here, no script and nothing
// loaded from elsewhere, printable on A4. Every text that comes from the log is
// escaped, so nothing in the log can become markup.

#include <iosfwd>

#include "report/DriveMap.h"
#include "report/LogReader.h"

namespace lapwatch {

// How steadily one half of a trial (laps 1A to 3A, or 1B to 3B) confirmed its set time.
struct HalfSteadiness {
    int laps = 0;
    long absoluteSum = 0;  // hundredths
    int best = -1;         // index into kConfirmationLaps
    int worst = -1;
};
HalfSteadiness SteadinessOf(const LoggedSession& session, int half);

// With a receiver's record, each session it covers shows the map of its drive.
void WriteReportPage(const SessionLog& log, std::ostream& out, const DriveRecord* drives = nullptr);

}  // namespace lapwatch
