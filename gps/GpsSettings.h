#pragma once
// The section [gps] of "stopwatch.ini": the receiver's port and speed, the
// timing line, and how crossings take time. Without a port GPS is off and the
// stopwatch works as without a receiver.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gps/Crossing.h"
#include "settings/SettingsSchema.h"

namespace lapwatch {

struct TimingLineEnds {
    LatLon end1;
    LatLon end2;
};

constexpr int kRecordedDrive = -1;

struct GpsSettings {
    int port = 0;  // COM1 to COM256; 0 is off, kRecordedDrive a recorded drive
    int baud = DefaultNumber(kSettingKeys[kGpsBaud]);
    std::optional<TimingLineEnds> line;                     // none: the first press with a fix sets it
    bool take = DefaultNumber(kSettingKeys[kGpsTake]) == 1;  // crossings take time
    // crossings the fuel-laps segment passes over
    int fuelCrossings = DefaultNumber(kSettingKeys[kGpsFuelCrossings]);
    // a take-time from the other source is ignored this long
    int guardSeconds = DefaultNumber(kSettingKeys[kGpsGuard]);
    // known receivers are set up for their best rate at the port's opening
    bool setup = DefaultNumber(kSettingKeys[kGpsSetup]) == 1;

    bool On() const { return port != 0; }
};

using GpsSettingProblem = SettingProblem;

// Reads the keys through read (the empty text for an absent key). Without a
// port nothing else is read, unless the sentences come from elsewhere (a
// recorded drive): then the port counts as given. A wrong port turns GPS off,
// and the other keys are still judged, so that one box names every wrong key.
GpsSettings ReadGpsSettings(const std::function<std::string(const char* key)>& read,
                            std::vector<GpsSettingProblem>& problems, bool recordedDrive = false);

// The one box for all of them: each key named with its file and section, as
// the crew finds it in the editor ("stopwatch.ini, [gps] port=COM0").
std::string GpsSettingProblemsText(const std::vector<GpsSettingProblem>& problems, const char* fileName);

// "lat1,lon1,lat2,lon2" in decimal degrees, 7 decimals (about a centimetre).
std::string LineText(const TimingLineEnds& line);

// A timing line lies across a track: longer than the receiver's noise, no
// longer than a track and its run-off are wide.
constexpr double kShortestLineMetres = 1.0;
constexpr double kLongestLineMetres = 200.0;
double LineLengthMetres(const TimingLineEnds& line);
bool IsLineLengthPossible(const TimingLineEnds& line);

}  // namespace lapwatch
