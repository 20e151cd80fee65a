#include "report/DriveMap.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <iterator>

#include "trial/Segments.h"
#include "gps/NmeaRecord.h"
#include "prognose/LapDelta.h"
#include "settings/IniFile.h"

namespace lapwatch {

const char kGpsRecordName[] = "RQZ_GPS.nmea";

namespace {

constexpr int64_t kMinuteMs = 60000;
constexpr int64_t kDayMs = 1440 * kMinuteMs;
constexpr int64_t kZoneStepMs = kZoneStepMinutes * kMinuteMs;
constexpr int64_t kFarthestZoneMs = kFarthestZoneHours * 60 * kMinuteMs;
// How far the PC's clock may be from GPS time.
constexpr int64_t kClockToleranceMs = kClockAllowanceMinutes * kMinuteMs;
// How far a segment's end, laid out from the session's start by the logged
// times, may lie from its crossing: a hand press's reaction and the PC clock's
// drift over a trial, far below any lap.
constexpr double kSegmentEndToleranceMs = 3000.0;
constexpr size_t kMostMissedEnds = 1;
// The places the segment times lay out lie at most this far, on average,
// from their middle when they are one line's.
constexpr double kWidestSegmentEndSpreadMetres = 50.0;

// The header's minute as if it were UTC.
int64_t HeaderMs(const LocalDateTime& start) {
    const int64_t days = DaysFromCivil(start.year, start.month, start.day);
    return ((days * 24 + start.hour) * 60 + start.minute) * kMinuteMs;
}

// The header has the minute of the first press, local time: a whole quarter
// hour from UTC, the seconds cut off, and the PC's clock a little off.
bool HeaderFits(int64_t headerMs, double startUtcMs) {
    const double slack = static_cast<double>(headerMs + kMinuteMs + kClockToleranceMs) - startUtcMs;
    const double zone = std::floor(slack / kZoneStepMs) * kZoneStepMs;
    return slack - zone <= kMinuteMs + 2 * kClockToleranceMs && std::fabs(zone) <= kFarthestZoneMs;
}

// Milliseconds from the session's start to the end of each segment it has a
// time of, the start itself first.
std::vector<int64_t> SegmentEndsMs(const LoggedSession& session) {
    std::vector<int64_t> ends{0};
    for (int number = 1; number <= kSegmentCount && session.Segment(number); ++number)
        ends.push_back(ends.back() + int64_t{session.Segment(number)->hundredths} * 10);
    return ends;
}

// The fixes from a GPS instant on, up to another.
struct FixRange {
    std::vector<GpsFix>::const_iterator begin, end;
};

FixRange FixesBetween(const std::vector<GpsFix>& fixes, double fromUtcMs, double toUtcMs) {
    const auto before = [](const GpsFix& fix, double utcMs) { return static_cast<double>(fix.utcMs) < utcMs; };
    const auto begin = std::lower_bound(fixes.begin(), fixes.end(), fromUtcMs, before);
    return {begin, std::lower_bound(begin, fixes.end(), toUtcMs, before)};
}

// Every instant the session can have started at, with room for all its segments.
FixRange FixesAroundSession(const std::vector<GpsFix>& fixes, int64_t headerMs, int64_t lengthMs) {
    const int64_t reach = kFarthestZoneMs + kMinuteMs + kClockToleranceMs;
    return FixesBetween(fixes, static_cast<double>(headerMs - reach),
                        static_cast<double>(headerMs + reach + lengthMs) + kSegmentEndToleranceMs);
}

LatLon PlaceOf(const GpsFix& fix) { return {*fix.latitude, *fix.longitude}; }

// The fixes just before and after an instant, when they are one stretch of the drive.
struct FixesAround {
    const GpsFix& before;
    const GpsFix& after;
};

std::optional<FixesAround> FixesAroundInstant(const std::vector<GpsFix>& fixes, double utcMs) {
    const FixRange after = FixesBetween(fixes, utcMs, utcMs);
    if (after.begin == fixes.begin() || after.begin == fixes.end()) return std::nullopt;
    const FixesAround around{*(after.begin - 1), *after.begin};
    const int64_t span = around.after.utcMs - around.before.utcMs;
    if (span <= 0 || span > kLongestFixGapSeconds * 1000.0) return std::nullopt;
    return around;
}

// Where the car was at an instant, on the straight between the fixes around it.
struct Passing {
    Vec2 place;
    Vec2 direction;  // unit
};

std::optional<Passing> PassingAt(const std::vector<GpsFix>& fixes, const LocalProjection& projection, double utcMs) {
    const std::optional<FixesAround> around = FixesAroundInstant(fixes, utcMs);
    if (!around) return std::nullopt;
    const Vec2 start = projection.ToLocal(PlaceOf(around->before));
    const Vec2 chord = projection.ToLocal(PlaceOf(around->after)) - start;
    if (Length(chord) <= 0.0) return std::nullopt;
    const double share = (utcMs - static_cast<double>(around->before.utcMs)) /
                         static_cast<double>(around->after.utcMs - around->before.utcMs);
    return Passing{start + share * chord, (1.0 / Length(chord)) * chord};
}

// The places the segment times lay out from a start. The record may begin
// just after the first and end just before the last; nothing when it misses more.
std::optional<std::vector<Passing>> PassingsFrom(const std::vector<GpsFix>& fixes, const LocalProjection& projection,
                                                 double startUtcMs, const std::vector<int64_t>& endsMs) {
    constexpr size_t kMostMissing = 2;
    std::vector<Passing> passings;
    for (int64_t end : endsMs)
        if (const auto passing = PassingAt(fixes, projection, startUtcMs + static_cast<double>(end)))
            passings.push_back(*passing);
    if (passings.size() + kMostMissing < endsMs.size() || passings.size() < 3) return std::nullopt;
    return passings;
}

Vec2 MiddleOf(const std::vector<Passing>& passings) {
    Vec2 sum;
    for (const Passing& passing : passings) sum = sum + passing.place;
    return (1.0 / static_cast<double>(passings.size())) * sum;
}

double SpreadOf(const std::vector<Passing>& passings) {
    const Vec2 middle = MiddleOf(passings);
    double sum = 0.0;
    for (const Passing& passing : passings) sum += Length(passing.place - middle);
    return sum / static_cast<double>(passings.size());
}

TimingLineEnds LineAcross(const LocalProjection& projection, const std::vector<Passing>& passings) {
    Vec2 way;
    for (const Passing& passing : passings) way = way + passing.direction;
    const Vec2 across = (0.5 * kSetLineLengthMetres / Length(way)) * Vec2{-way.y, way.x};
    const Vec2 middle = MiddleOf(passings);
    return {projection.ToDegrees(middle + across), projection.ToDegrees(middle - across)};
}

std::vector<double> CrossingsOf(FixRange fixes, const TimingLineEnds& line) {
    LineCrossingFinder finder(line.end1, line.end2);
    // The record begins at the session's first press: its first moving fix gives the direction.
    finder.StartSession(std::nullopt);
    std::vector<double> crossings;
    for (auto fix = fixes.begin; fix != fixes.end; ++fix)
        if (const std::optional<LineCrossing> crossing = finder.Add(*fix)) crossings.push_back(crossing->utcMs);
    return crossings;
}

// The session's segment ends laid out from a start, each taken by the
// crossing nearest to it where one is near enough.
struct LaidOut {
    std::vector<double> crossings;
    size_t matched = 0;
    size_t missed = 0;  // the record has the car there, but no crossing
    double offMs = 0.0;
    double zoneMs = 0.0;  // how far the header is from the start in GPS time

    // Of two that fit alike, the one in the zone nearer to UTC.
    bool BetterThan(const LaidOut& other) const {
        if (missed != other.missed) return missed < other.missed;
        if (matched != other.matched) return matched > other.matched;
        return offMs != other.offMs ? offMs < other.offMs : std::fabs(zoneMs) < std::fabs(other.zoneMs);
    }
    bool Overlaps(const LaidOut& other) const {
        return crossings.front() <= other.crossings.back() && other.crossings.front() <= crossings.back();
    }
};

// The crossing nearest to an instant.
std::optional<double> NearestCrossing(const std::vector<double>& crossings, double utcMs) {
    const auto after = std::lower_bound(crossings.begin(), crossings.end(), utcMs);
    std::optional<double> nearest;
    if (after != crossings.end()) nearest = *after;
    if (after != crossings.begin() && (!nearest || utcMs - *(after - 1) < *nearest - utcMs)) nearest = *(after - 1);
    return nearest;
}

LaidOut LayOut(const std::vector<double>& crossings, const std::vector<GpsFix>& fixes, double startUtcMs,
               const std::vector<int64_t>& endsMs) {
    LaidOut laidOut;
    for (int64_t end : endsMs) {
        const double expected = startUtcMs + static_cast<double>(end);
        const std::optional<double> nearest = NearestCrossing(crossings, expected);
        const bool matched = nearest && std::fabs(*nearest - expected) <= kSegmentEndToleranceMs;
        laidOut.crossings.push_back(matched ? *nearest : expected);
        if (!matched) {
            laidOut.missed += FixesAroundInstant(fixes, expected).has_value();
            continue;
        }
        ++laidOut.matched;
        laidOut.offMs += std::fabs(*nearest - expected);
    }
    return laidOut;
}

// A fix is the car's when it lies this near the middle of the drive...
constexpr double kFarthestFromDriveMetres = 30000.0;
// ...and the car could have come to it from the fix before or gone on to the
// fix after: no faster than this, give or take the positions' noise.
constexpr double kFastestCarMs = 100.0;
constexpr double kPositionNoiseMetres = 30.0;
// The record has a gap where fixes are missing for longer than a crossing
// can be bridged over, or than a few of its fix intervals.
constexpr double kGapIntervals = 3.0;

// A fix that the map draws, and whether the record broke off before it.
struct DrawnFix {
    const GpsFix* fix;
    bool afterGap;
};

struct DrawnFixes {
    std::vector<DrawnFix> fixes;
    long leftOut = 0;
};

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double SecondsBetween(const GpsFix& a, const GpsFix& b) { return static_cast<double>(b.utcMs - a.utcMs) / 1000.0; }

// The longest time between two fixes that is no gap: the record's usual interval counts.
double LongestStepSeconds(FixRange fixes) {
    std::vector<double> steps;
    for (auto fix = fixes.begin; fix != fixes.end && fix + 1 != fixes.end; ++fix)
        steps.push_back(SecondsBetween(*fix, *(fix + 1)));
    return std::max(kLongestFixGapSeconds, steps.empty() ? 0.0 : kGapIntervals * Median(steps));
}

class DriveFixFilter {
public:
    explicit DriveFixFilter(FixRange fixes) : m_fixes(fixes), m_middle(MiddleOf(fixes)) {}

    DrawnFixes Drawn() const {
        const double longestStep = LongestStepSeconds(m_fixes);
        DrawnFixes drawn;
        const GpsFix* last = nullptr;
        for (auto fix = m_fixes.begin; fix != m_fixes.end; ++fix) {
            if (!NearTheDrive(*fix) || (last && IsSpike(*last, fix))) {
                ++drawn.leftOut;
                continue;
            }
            drawn.fixes.push_back({&*fix, last && SecondsBetween(*last, *fix) > longestStep});
            last = &*fix;
        }
        return drawn;
    }

private:
    static LocalProjection MiddleOf(FixRange fixes) {
        std::vector<double> latitudes, longitudes;
        for (auto fix = fixes.begin; fix != fixes.end; ++fix) {
            latitudes.push_back(*fix->latitude);
            longitudes.push_back(*fix->longitude);
        }
        return LocalProjection(latitudes.empty() ? LatLon{} : LatLon{Median(latitudes), Median(longitudes)});
    }
    bool NearTheDrive(const GpsFix& fix) const {
        return Length(m_middle.ToLocal(PlaceOf(fix))) <= kFarthestFromDriveMetres;
    }
    bool Reachable(const GpsFix& from, const GpsFix& to) const {
        const double metres = Length(m_middle.ToLocal(PlaceOf(to)) - m_middle.ToLocal(PlaceOf(from)));
        return metres <= kFastestCarMs * SecondsBetween(from, to) + kPositionNoiseMetres;
    }
    // Out of reach of the fix before and of the next one near the drive; a
    // fix with one neighbour only cannot be told from it.
    bool IsSpike(const GpsFix& before, std::vector<GpsFix>::const_iterator fix) const {
        if (Reachable(before, *fix)) return false;
        auto next = fix + 1;
        while (next != m_fixes.end && !NearTheDrive(*next)) ++next;
        return next != m_fixes.end && !Reachable(*fix, *next);
    }

    FixRange m_fixes;
    LocalProjection m_middle;
};

// The places in stretches, a new one after each gap.
std::vector<std::vector<Vec2>> StretchesOf(const DrawnFixes& drawn, const LocalProjection& projection) {
    std::vector<std::vector<Vec2>> stretches;
    for (const DrawnFix& fix : drawn.fixes) {
        if (stretches.empty() || fix.afterGap) stretches.emplace_back();
        stretches.back().push_back(projection.ToLocal(PlaceOf(*fix.fix)));
    }
    return stretches;
}

// The middle of the fixes' extent in degrees.
LatLon CentreOf(const DrawnFixes& drawn) {
    LatLon low = PlaceOf(*drawn.fixes.front().fix), high = low;
    for (const DrawnFix& drawnFix : drawn.fixes) {
        const GpsFix& fix = *drawnFix.fix;
        low = {std::min(low.latitude, *fix.latitude), std::min(low.longitude, *fix.longitude)};
        high = {std::max(high.latitude, *fix.latitude), std::max(high.longitude, *fix.longitude)};
    }
    return {0.5 * (low.latitude + high.latitude), 0.5 * (low.longitude + high.longitude)};
}

// As the Prognose does while the laps run: the set lap's trace from the fix
// before its line on, each fix of the confirmation lap placed on it.
MapLap LapOf(const ConfirmationLapInfo& lap, const std::vector<double>& crossings, const std::vector<GpsFix>& fixes,
             const LocalProjection& projection) {
    const double setStart = crossings[lap.setLapSegment - 1];
    ReferenceTrace trace;
    const DrawnFixes setLap = DriveFixFilter(
        FixesBetween(fixes, setStart - kLongestFixGapSeconds * 1000.0, crossings[lap.setLapSegment])).Drawn();
    for (const DrawnFix& drawn : setLap.fixes)
        trace.Add((static_cast<double>(drawn.fix->utcMs) - setStart) / 1000.0, projection.ToLocal(PlaceOf(*drawn.fix)),
                  VelocityOfFix(*drawn.fix));
    MapLap mapLap{lap.name, lap.setLapSegment, {}, {}, {}};
    LapDelta delta(trace);
    const double start = crossings[lap.segment - 1];
    const DrawnFixes driven = DriveFixFilter(FixesBetween(fixes, start, crossings[lap.segment])).Drawn();
    for (const DrawnFix& drawn : driven.fixes) {
        const GpsFix& fix = *drawn.fix;
        const Vec2 place = projection.ToLocal(PlaceOf(fix));
        mapLap.places.push_back(place);
        mapLap.afterGap.push_back(drawn.afterGap);
        mapLap.deltas.push_back(trace.CanMatch() ? delta.Add((static_cast<double>(fix.utcMs) - start) / 1000.0, place,
                                                             fix.speedMs)
                                                 : std::nullopt);
    }
    return mapLap;
}

}  // namespace

GpsRecord ReadGpsRecord(std::istream& in) {
    GpsFixReader reader;
    std::vector<GpsFix> fixes;
    NmeaRecordReader sentences(in);
    // Each unread line at the last fix with a position before it; those before any, at the first.
    std::vector<std::optional<GpsRecord::Mark>> unreadAt;
    std::optional<GpsRecord::Mark> lastPlaced;
    const auto unread = [&] { return static_cast<size_t>(reader.Counts().broken) + sentences.DroppedPieces(); };
    const auto take = [&](size_t fixesBefore) {
        for (size_t i = fixesBefore; i < fixes.size(); ++i)
            if (fixes[i].HasPosition()) lastPlaced = GpsRecord::Mark{fixes[i].utcMs, fixes[i].dated};
        unreadAt.resize(unread(), lastPlaced);
    };
    for (std::string sentence; sentences.Next(sentence);) {
        const size_t fixesBefore = fixes.size();
        reader.Add(sentence, fixes);
        take(fixesBefore);
    }
    const size_t fixesBefore = fixes.size();
    reader.Finish(fixes);
    take(fixesBefore);
    GpsRecord record;
    record.unreadLines = static_cast<long>(reader.Counts().broken) + sentences.DroppedPieces();
    const auto firstPlaced = std::find_if(fixes.begin(), fixes.end(), [](const GpsFix& fix) { return fix.HasPosition(); });
    for (const std::optional<GpsRecord::Mark>& mark : unreadAt)
        if (mark || firstPlaced != fixes.end())
            record.unreadAt.push_back(mark ? *mark : GpsRecord::Mark{firstPlaced->utcMs, firstPlaced->dated});
    std::copy_if(fixes.begin(), fixes.end(), std::back_inserter(record.fixes),
                 [](const GpsFix& fix) { return fix.HasPosition(); });
    // Sessions append to the record, and a PC's files get joined by hand.
    std::stable_sort(record.fixes.begin(), record.fixes.end(),
                     [](const GpsFix& a, const GpsFix& b) { return a.utcMs < b.utcMs; });
    return record;
}

std::optional<TimingLineEnds> TimingLineIn(const std::string& iniPath) {
    std::vector<GpsSettingProblem> problems;
    const auto read = [&iniPath](const char* key) { return ReadIniValue(iniPath, kGpsSection, key, ""); };
    return ReadGpsSettings(read, problems, true).line;
}

namespace {

// Every way the session's segment times lie on the record's crossings, the best first.
std::vector<LaidOut> LayOutsOf(const LoggedSession& session, const GpsRecord& record, const TimingLineEnds& line) {
    const std::vector<int64_t> endsMs = SegmentEndsMs(session);
    if (!session.HasKnownStart() || endsMs.size() < 2) return {};
    const int64_t headerMs = HeaderMs(session.start);
    const std::vector<double> crossings =
        CrossingsOf(FixesAroundSession(record.fixes, headerMs, endsMs.back()), line);
    // Any crossing can be any segment's end: the record begins at the first
    // press, which may come after the fix that shows the session's first crossing.
    std::vector<LaidOut> layOuts;
    for (double crossing : crossings)
        for (int64_t end : endsMs) {
            const double start = crossing - static_cast<double>(end);
            if (!HeaderFits(headerMs, start)) continue;
            LaidOut laidOut = LayOut(crossings, record.fixes, start, endsMs);
            laidOut.zoneMs = static_cast<double>(headerMs) - start;
            // Laps alike fit the segment times shifted by a lap or two as well, but
            // not at every end: where the record has the car, it crossed the line at
            // each (but one, for a press far off the line). Most ends are in the record.
            if (laidOut.missed <= kMostMissedEnds && 2 * laidOut.matched > endsMs.size())
                layOuts.push_back(std::move(laidOut));
        }
    std::stable_sort(layOuts.begin(), layOuts.end(),
                     [](const LaidOut& a, const LaidOut& b) { return a.BetterThan(b); });
    return layOuts;
}

}  // namespace

std::optional<std::vector<double>> SessionCrossings(const LoggedSession& session, const GpsRecord& record,
                                                    const TimingLineEnds& line) {
    std::vector<LaidOut> layOuts = LayOutsOf(session, record, line);
    if (layOuts.empty()) return std::nullopt;
    return std::move(layOuts.front().crossings);
}

std::optional<TimingLineEnds> LineOfSegmentEnds(const LoggedSession& session, const GpsRecord& record) {
    const std::vector<int64_t> endsMs = SegmentEndsMs(session);
    if (!session.HasKnownStart() || endsMs.size() < 3) return std::nullopt;
    const int64_t headerMs = HeaderMs(session.start);
    const FixRange fixes = FixesAroundSession(record.fixes, headerMs, 0);
    if (fixes.begin == fixes.end) return std::nullopt;
    const LocalProjection projection(PlaceOf(*fixes.begin));
    std::optional<std::vector<Passing>> best;
    double bestSpread = kWidestSegmentEndSpreadMetres;
    for (auto fix = fixes.begin; fix != fixes.end; ++fix) {
        const double start = static_cast<double>(fix->utcMs);
        if (!HeaderFits(headerMs, start)) continue;
        std::optional<std::vector<Passing>> passings = PassingsFrom(record.fixes, projection, start, endsMs);
        if (!passings || SpreadOf(*passings) > bestSpread) continue;
        bestSpread = SpreadOf(*passings);
        best = std::move(passings);
    }
    if (!best) return std::nullopt;
    return LineAcross(projection, *best);
}

namespace {

// A receiver without RMC gives no date: its fixes go on the day that puts
// them nearest to the session's header, the PC's date.
GpsRecord OnSessionDay(const GpsRecord& record, const LoggedSession& session) {
    GpsRecord dated = record;
    const int64_t headerMs = HeaderMs(session.start);
    const auto onSessionDay = [headerMs](int64_t& utcMs, bool& isDated) {
        if (isDated) return;
        const int64_t timeOfDayMs = utcMs % kDayMs;
        utcMs = (headerMs - timeOfDayMs + kDayMs / 2) / kDayMs * kDayMs + timeOfDayMs;
        isDated = true;
    };
    for (GpsFix& fix : dated.fixes) onSessionDay(fix.utcMs, fix.dated);
    for (GpsRecord::Mark& mark : dated.unreadAt) onSessionDay(mark.utcMs, mark.dated);
    std::stable_sort(dated.fixes.begin(), dated.fixes.end(),
                     [](const GpsFix& a, const GpsFix& b) { return a.utcMs < b.utcMs; });
    return dated;
}

// What a session's map is drawn from: the record dated for it, the line, and
// the ways its segment times lie on the record, the best first.
struct SessionDrive {
    std::optional<GpsRecord> dated;  // a record without dates, put on the session's day
    std::optional<TimingLineEnds> line;
    std::vector<LaidOut> layOuts;
};

SessionDrive SessionDriveOf(const LoggedSession& session, const GpsRecord& anyRecord,
                            const std::optional<TimingLineEnds>& settingsLine) {
    SessionDrive drive;
    if (std::any_of(anyRecord.fixes.begin(), anyRecord.fixes.end(), [](const GpsFix& fix) { return !fix.dated; }))
        drive.dated = OnSessionDay(anyRecord, session);
    const GpsRecord& record = drive.dated ? *drive.dated : anyRecord;
    drive.line = settingsLine ? settingsLine : LineOfSegmentEnds(session, record);
    if (drive.line) drive.layOuts = LayOutsOf(session, record, *drive.line);
    return drive;
}

std::optional<DriveMap> MapOf(const GpsRecord& record, const TimingLineEnds& line, bool lineEstimated,
                              const std::vector<double>& crossings) {
    const DrawnFixes driven =
        DriveFixFilter(FixesBetween(record.fixes, crossings.front(), crossings.back())).Drawn();
    if (driven.fixes.empty()) return std::nullopt;
    const LocalProjection projection(CentreOf(driven));
    DriveMap map;
    map.drive = StretchesOf(driven, projection);
    map.leftOutFixes = driven.leftOut;
    map.unreadLines = std::count_if(record.unreadAt.begin(), record.unreadAt.end(), [&](const GpsRecord::Mark& mark) {
        return static_cast<double>(mark.utcMs) >= crossings.front() && static_cast<double>(mark.utcMs) <= crossings.back();
    });
    map.lineEnd1 = projection.ToLocal(line.end1);
    map.lineEnd2 = projection.ToLocal(line.end2);
    map.lineEstimated = lineEstimated;
    for (int segment = 1; segment < static_cast<int>(crossings.size()); ++segment)
        if (const ConfirmationLapInfo* lap = ConfirmationLapOf(segment))
            map.laps.push_back(LapOf(*lap, crossings, record.fixes, projection));
    return map;
}

std::optional<DriveMap> MapOf(const SessionDrive& drive, const GpsRecord& anyRecord,
                              const std::optional<TimingLineEnds>& settingsLine, const LaidOut& layOut) {
    return MapOf(drive.dated ? *drive.dated : anyRecord, *drive.line, !settingsLine, layOut.crossings);
}

}  // namespace

std::optional<DriveMap> DriveMapOf(const LoggedSession& session, const GpsRecord& record,
                                   const std::optional<TimingLineEnds>& settingsLine) {
    const SessionDrive drive = SessionDriveOf(session, record, settingsLine);
    if (drive.layOuts.empty()) return std::nullopt;
    return MapOf(drive, record, settingsLine, drive.layOuts.front());
}

// The best fits first: a session takes its drive unless a session that fits
// that drive better has taken it.
std::vector<std::optional<DriveMap>> DriveMapsOf(const std::deque<LoggedSession>& sessions, const GpsRecord& record,
                                                 const std::optional<TimingLineEnds>& settingsLine) {
    std::vector<SessionDrive> drives;
    struct Fit {
        size_t session;
        const LaidOut* layOut;
    };
    std::vector<Fit> fits;
    for (const LoggedSession& session : sessions) drives.push_back(SessionDriveOf(session, record, settingsLine));
    for (size_t session = 0; session < drives.size(); ++session)
        for (const LaidOut& layOut : drives[session].layOuts) fits.push_back({session, &layOut});
    std::stable_sort(fits.begin(), fits.end(), [](const Fit& a, const Fit& b) { return a.layOut->BetterThan(*b.layOut); });
    std::vector<const LaidOut*> taken(sessions.size(), nullptr);
    for (const Fit& fit : fits) {
        const bool driveTaken = std::any_of(taken.begin(), taken.end(), [&](const LaidOut* other) {
            return other && other->Overlaps(*fit.layOut);
        });
        if (!taken[fit.session] && !driveTaken) taken[fit.session] = fit.layOut;
    }
    std::vector<std::optional<DriveMap>> maps;
    for (size_t session = 0; session < sessions.size(); ++session)
        maps.push_back(taken[session] ? MapOf(drives[session], record, settingsLine, *taken[session]) : std::nullopt);
    return maps;
}

}  // namespace lapwatch
