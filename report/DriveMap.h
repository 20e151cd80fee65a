#pragma once
// The drive of a session, from the receiver's record that the stopwatch keeps
// beside the log: the session found in GPS time, its path in local metres, the
// timing line, and each confirmation lap's delta to its set lap along the way.
//
// The log has the session's start only as local time to the minute, the
// record has UTC. A session lies where the crossings of the timing line follow
// each other as its segment times do, starting at a crossing that the header's
// minute shows in some time zone (a whole quarter hour from UTC, at most 14
// hours) with the PC's clock within two minutes of GPS time. A drive belongs
// to one session only: the one whose segment times it fits best.

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "gps/GpsSettings.h"
#include "gps/Nmea.h"
#include "report/LogReader.h"

namespace lapwatch {

extern const char kGpsRecordName[];  // beside the log

// How a drive is matched to a session's header; the page says so from these.
constexpr int kClockAllowanceMinutes = 2;  // the PC's clock to GPS time; the header has the minute
constexpr int kZoneStepMinutes = 15;
constexpr int kFarthestZoneHours = 14;

// What the record holds: every fix with a position, in time order. A receiver
// without RMC dates none: its days count from 1970-01-01, and the map puts
// them on the session's day.
struct GpsRecord {
    std::vector<GpsFix> fixes;
    long unreadLines = 0;  // broken, cut or foreign lines, skipped
    // Where each unread line stood: the time of the last fix with a position
    // before it (the first for lines before any), so that a map can say its own.
    struct Mark {
        int64_t utcMs;
        bool dated;
    };
    std::vector<Mark> unreadAt;
};
GpsRecord ReadGpsRecord(std::istream& in);

// The timing line of the settings beside the log, if they have one.
std::optional<TimingLineEnds> TimingLineIn(const std::string& iniPath);

// The session's start and the ends of its segments, as crossings of the line,
// GPS time; nothing when the record does not cover it.
std::optional<std::vector<double>> SessionCrossings(const LoggedSession& session, const GpsRecord& record,
                                                    const TimingLineEnds& line);

// A line that the session's segment ends all lie on: where the car was at
// the instants the segment times lay out, 60 m across its way there.
std::optional<TimingLineEnds> LineOfSegmentEnds(const LoggedSession& session, const GpsRecord& record);

// Where a confirmation lap went and how far behind (+) or ahead (-) of its set
// lap it was there, in seconds; nothing where it was not found on the set lap's path.
struct MapLap {
    const char* name;  // "1A"
    int setLapSegment;
    std::vector<Vec2> places;
    std::vector<std::optional<double>> deltas;
    std::vector<bool> afterGap;  // the record broke off before the place
};

// In metres east and north of the drive's centre. Only what the car did is
// drawn: the line breaks where the record has a gap, and a fix that cannot
// be the car's (far from the rest of the drive, or out of reach of the fixes
// beside it) is left out and counted.
struct DriveMap {
    // From the session's first crossing to its last, a stretch for each run
    // of the record without a gap.
    std::vector<std::vector<Vec2>> drive;
    Vec2 lineEnd1;
    Vec2 lineEnd2;
    bool lineEstimated = false;  // from the segment times, the settings having none
    std::vector<MapLap> laps;    // in the order 1A to 3B, those driven
    long leftOutFixes = 0;
    long unreadLines = 0;  // of the record, while the session ran
};

// What the page's maps are drawn from.
struct DriveRecord {
    GpsRecord record;
    std::optional<TimingLineEnds> line;  // the settings', if they have one
};

// The line: the settings' when given, else estimated from the segment times.
std::optional<DriveMap> DriveMapOf(const LoggedSession& session, const GpsRecord& record,
                                   const std::optional<TimingLineEnds>& settingsLine);

// The map of each session, in their order: each drive of the record on the
// one session that fits it best, and a session no drive is left for has none.
std::vector<std::optional<DriveMap>> DriveMapsOf(const std::deque<LoggedSession>& sessions, const GpsRecord& record,
                                                 const std::optional<TimingLineEnds>& settingsLine);

}  // namespace lapwatch
