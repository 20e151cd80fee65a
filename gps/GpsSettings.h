#pragma once
// The section [gps] of "stopwatch.ini": the receiver's port and speed, the
// timing line, and how crossings take time. Without a port GPS is off and the
// stopwatch works as without a receiver.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gps/Crossing.h"

namespace lapwatch {

extern const char kGpsSection[];

struct TimingLineEnds {
    LatLon end1;
    LatLon end2;
};

constexpr int kRecordedDrive = -1;

struct GpsSettings {
    int port = 0;  // COM1 to COM256; 0 is off, kRecordedDrive a recorded drive
    int baud = 9600;
    std::optional<TimingLineEnds> line;  // none: the first press with a fix sets it
    bool take = true;                    // crossings take time
    int fuelCrossings = 1;               // crossings the fuel-laps segment passes over
    int guardSeconds = 30;               // a take-time from the other source is ignored this long
    bool setup = false;

    bool On() const { return port != 0; }
};

// A key with a wrong value: the box names key and value and what holds instead.
struct GpsSettingProblem {
    std::string key;
    std::string message;
};

// Reads the keys through read (the empty text for an absent key). Without a
// port nothing else is read, unless the sentences come from elsewhere (a
// recorded drive): then the port counts as given.
GpsSettings ReadGpsSettings(const std::function<std::string(const char* key)>& read,
                            std::vector<GpsSettingProblem>& problems, bool recordedDrive = false);

// "lat1,lon1,lat2,lon2" in decimal degrees, 7 decimals (about a centimetre).
std::string LineText(const TimingLineEnds& line);

// A timing line lies across a track: longer than the receiver's noise, no
// longer than a track and its run-off are wide.
constexpr double kShortestLineMetres = 1.0;
constexpr double kLongestLineMetres = 200.0;
double LineLengthMetres(const TimingLineEnds& line);
bool IsLineLengthPossible(const TimingLineEnds& line);

struct GpsSettingKey {
    const char* name;
    const char* fallback;  // what the stopwatch uses when the key is absent
    int min;               // for numbers: the range, both ends included
    int max;
};
enum GpsSettingIndex { kGpsPort, kGpsBaud, kGpsLine, kGpsTake, kGpsFuelCrossings, kGpsGuard, kGpsSettingCount };
extern const GpsSettingKey kGpsSettingKeys[kGpsSettingCount];

}  // namespace lapwatch
