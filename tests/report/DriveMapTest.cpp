// The map of a session's drive: the session found in the receiver's record
// whatever the time zone of the log, the line from the settings or from the
// segment times, and the page's drawing (north up, the scale bar, each lap
// coloured by its delta to its set lap).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "base/Format.h"
#include "trial/Segments.h"
#include "report/DriveMap.h"
#include "report/DriveMapPage.h"
#include "report/Report.h"
#include "report/ReportPage.h"
#include "tests/support/SyntheticDrive.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

constexpr double kLineAt = 500.0;  // metres into the track
constexpr double kLeadInSeconds = 20.0;
constexpr int64_t kMinuteMs = 60000;

const SyntheticTrack& Track() {
    static const SyntheticTrack track(3000.0);
    return track;
}

// Laps round the track at a steady speed each, from the line to the line: the
// intro lap, set lap 1, 1A to 3A, two fuel laps, set lap 2, 1B to 3B, the out lap.
class SteadyLaps {
public:
    explicit SteadyLaps(std::vector<double> lapSeconds) : m_lapSeconds(std::move(lapSeconds)) {
        m_crossings.push_back(kLeadInSeconds);
        for (double lap : m_lapSeconds) m_crossings.push_back(m_crossings.back() + lap);
    }
    // Seconds since the drive's start at which the car crosses the line.
    const std::vector<double>& Crossings() const { return m_crossings; }

    TimedPath Path() const {
        return {m_crossings.back() + 10.0, [this](double seconds) { return Track().PlaceAt(DistanceAt(seconds)); },
                [this](double seconds) {
                    return SpeedAt(seconds) * Track().DirectionAt(DistanceAt(seconds));
                }};
    }

private:
    size_t LapAt(double seconds) const {
        size_t lap = 0;
        while (lap + 1 < m_lapSeconds.size() && seconds >= m_crossings[lap + 1]) ++lap;
        return lap;
    }
    double SpeedAt(double seconds) const { return Track().Length() / m_lapSeconds[LapAt(seconds)]; }
    double DistanceAt(double seconds) const {
        const size_t lap = LapAt(seconds);
        return kLineAt + lap * Track().Length() + SpeedAt(seconds) * (seconds - m_crossings[lap]);
    }

    std::vector<double> m_lapSeconds;
    std::vector<double> m_crossings;
};

// 12 laps of about two minutes; the fuel laps make one segment.
std::vector<double> LapsWith(double lap1A, double lap2A, double lap3A) {
    return {130.0, 120.0, lap1A, lap2A, lap3A, 125.0, 126.0, 121.0, 121.3, 120.6, 121.0, 135.0};
}

const std::vector<double> kSteadyTrial = LapsWith(120.0, 120.0, 120.0);

LocalDateTime LocalMinuteOf(int64_t localMs) {
    const CivilDate date = CivilDateOf(localMs / 86400000);
    const int64_t minuteOfDay = localMs % 86400000 / kMinuteMs;
    return {date.day, date.month, date.year, static_cast<int>(minuteOfDay / 60), static_cast<int>(minuteOfDay % 60)};
}

struct Recorded {
    GpsRecord record;
    std::vector<double> crossingsUtcMs;
    TimingLineEnds line;
};

// The whole drive, or as the stopwatch records it: from the first press, a
// little after the car crossed the line, to the fix after the last crossing.
std::string NmeaOfDrive(const SteadyLaps& laps, int64_t driveStartUtcMs, bool duringSessionOnly = false) {
    FixOptions options;
    options.periodMs = 200;
    TimedPath path = laps.Path();
    if (duringSessionOnly) {
        options.firstFixMs = static_cast<int>(std::lround(laps.Crossings().front() * 1000.0)) + 150;
        path.duration = laps.Crossings().back() + 0.2;
    }
    DriveOnGlobe globe;
    globe.startUtcMs = driveStartUtcMs;
    return NmeaOf(FixesAlong(path, options, globe));
}

TimingLineEnds TrueLine() {
    const LineEnds ends = LineAcross(Track(), kLineAt);
    return {ends.end1, ends.end2};
}

GpsRecord RecordOf(const std::string& nmea) {
    std::istringstream in(nmea);
    return ReadGpsRecord(in);
}

// The session the stopwatch logs of the laps: its header the minute of the
// first press in local time, by a PC clock that may be off.
LoggedSession SessionOf(const SteadyLaps& laps, int64_t driveStartUtcMs, int zoneMinutes, int64_t clockOffMs = 0,
                        int segments = kSegmentCount) {
    LoggedSession session;
    const std::vector<double>& crossings = laps.Crossings();
    const int64_t firstPressUtcMs = driveStartUtcMs + std::llround(crossings[0] * 1000.0);
    session.start = LocalMinuteOf(firstPressUtcMs + zoneMinutes * kMinuteMs + clockOffMs);
    const int lapsEnding[kSegmentCount] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
    int lapFrom = 0;
    for (int segment = 1; segment <= segments; ++segment) {
        const int lapTo = lapsEnding[segment - 1];
        const double ms = (crossings[lapTo] - crossings[lapFrom]) * 1000.0;
        session.segments[segment - 1] = LoggedSegment{static_cast<int>(std::llround(ms) / 10)};
        lapFrom = lapTo;
    }
    session.end = segments == kSegmentCount ? SessionEnd::Complete : SessionEnd::Abandoned;
    return session;
}

constexpr int64_t kJuly5 = 1783244520000;  // 2026-07-05 09:42 UTC

// ---- finding the session in the record ----

TEST(DriveMapTest, FindsTheSessionWhateverTheTimeZoneOfTheLog) {
    const struct Case {
        const char* name;
        int64_t driveStartUtcMs;
        int zoneMinutes;
        int64_t clockOffMs;
        bool found;
        bool duringSessionOnly = false;
    } cases[] = {
        {"recorded from the first press on", kJuly5, 120, 0, true, true},
        {"recorded from the first press on, PC's clock 100 s fast", kJuly5, -60, 100000, true, true},
        {"summer time", kJuly5, 120, 0, true},
        {"winter time", kJuly5, 60, 0, true},
        {"UTC", kJuly5, 0, 0, true},
        {"west of Greenwich", kJuly5, -300, 0, true},
        {"a quarter-hour zone", kJuly5, 345, 0, true},
        {"the PC's clock 90 s fast", kJuly5, 120, 90000, true},
        {"the PC's clock 100 s slow", kJuly5, 120, -100000, true},
        {"local date a day after UTC's", kJuly5 + (14 * 60 + 12) * kMinuteMs, 120, 0, true},
        {"local date a day before UTC's", kJuly5 - (9 * 60 + 30) * kMinuteMs, -300, 0, true},
        {"the PC's clock 6 minutes off", kJuly5, 120, 6 * kMinuteMs, false},
        {"a zone of no quarter hour", kJuly5, 127, 0, false},
        {"a zone beyond 14 hours", kJuly5, 15 * 60, 0, false},
        {"the PC's clock 3 minutes fast", kJuly5, 120, 3 * kMinuteMs, false},
        {"the PC's clock 3 minutes slow", kJuly5, 120, -3 * kMinuteMs, false},
        {"the PC's clock 119 s fast", kJuly5, 120, 119000, true},
        {"the PC's clock 119 s slow", kJuly5, 120, -119000, true},
        {"a zone of +2:10", kJuly5, 130, 0, false},
        {"a zone of +2:20", kJuly5, 140, 0, false},
        {"a zone of +2:12", kJuly5, 132, 0, false},
        {"a zone of +2:17: the PC's clock 2 minutes fast", kJuly5, 137, 0, true},
    };
    const SteadyLaps laps(kSteadyTrial);
    for (const Case& c : cases) {
        const GpsRecord record = RecordOf(NmeaOfDrive(laps, c.driveStartUtcMs, c.duringSessionOnly));
        const LoggedSession session = SessionOf(laps, c.driveStartUtcMs, c.zoneMinutes, c.clockOffMs);
        const std::optional<std::vector<double>> crossings = SessionCrossings(session, record, TrueLine());
        EXPECT_EQ(crossings.has_value(), c.found) << c.name;
        if (!crossings || !c.found) continue;
        ASSERT_EQ(crossings->size(), 12u) << c.name;
        // Within milliseconds: the test's car changes its speed at the line in an
        // instant. A start before the record is laid out by the hundredths of the log.
        const int lapsEnding[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
        for (size_t end = 0; end < crossings->size(); ++end)
            EXPECT_NEAR((*crossings)[end], c.driveStartUtcMs + laps.Crossings()[lapsEnding[end]] * 1000.0,
                        end == 0 && c.duringSessionOnly ? 20.0 : 5.0)
                << c.name << ", segment end " << end;
    }
}

// Two sessions of a day, the second two hours after the first, laps alike: in
// the other's zone each header fits the other drive too, whose segment ends
// then lie a second or so off their crossings.
TEST(DriveMapTest, EachSessionOfADayFindsItsOwnDrive) {
    const SteadyLaps morning(kSteadyTrial);
    const SteadyLaps afternoon(LapsWith(119.0, 121.0, 120.5));
    const int64_t afternoonStart = kJuly5 + 60 * kMinuteMs * 2;
    const GpsRecord record = RecordOf(NmeaOfDrive(morning, kJuly5) + NmeaOfDrive(afternoon, afternoonStart));
    for (const auto& [laps, start] : {std::pair{&morning, kJuly5}, std::pair{&afternoon, afternoonStart}}) {
        const auto crossings = SessionCrossings(SessionOf(*laps, start, 120), record, TrueLine());
        ASSERT_TRUE(crossings);
        EXPECT_NEAR(crossings->front(), start + laps->Crossings()[0] * 1000.0, 5.0);
        EXPECT_NEAR(crossings->back(), start + laps->Crossings().back() * 1000.0, 5.0);
    }
}

// A session whose header fits another session's drive in another zone gets
// no map of it: a drive goes to the one session whose segment times it
// follows best, of two that follow it alike to the one in the zone nearer UTC.
TEST(DriveMapTest, ADriveBelongsToOneSession) {
    const SteadyLaps morning(kSteadyTrial);
    const SteadyLaps alike(LapsWith(120.4, 119.6, 120.0));  // each segment within a second of the morning's
    const int64_t afternoonStart = kJuly5 + 2 * 60 * kMinuteMs;
    const GpsRecord morningOnly = RecordOf(NmeaOfDrive(morning, kJuly5));
    const GpsRecord both = RecordOf(NmeaOfDrive(morning, kJuly5) + NmeaOfDrive(alike, afternoonStart));
    const LoggedSession own = SessionOf(morning, kJuly5, 120);
    const LoggedSession sevenHoursLater = SessionOf(alike, kJuly5, 120 + 7 * 60);
    const LoggedSession sameTimesSevenHoursLater = SessionOf(morning, kJuly5, 120 + 7 * 60);
    const LoggedSession afternoon = SessionOf(alike, afternoonStart, 120);
    const struct Case {
        const char* name;
        const GpsRecord& record;
        std::deque<LoggedSession> sessions;
        std::vector<bool> mapped;
    } cases[] = {
        {"a session 7 hours later, no drive of its own", morningOnly, {own, sevenHoursLater}, {true, false}},
        {"the same, the later one first in the log", morningOnly, {sevenHoursLater, own}, {false, true}},
        {"the same segment times 7 hours later", morningOnly, {own, sameTimesSevenHoursLater}, {true, false}},
        {"that session alone: a drive in its zone", morningOnly, {sevenHoursLater}, {true}},
        {"two drives, two sessions", both, {own, afternoon}, {true, true}},
        {"two drives, three sessions", both, {own, afternoon, sevenHoursLater}, {true, true, false}},
    };
    for (const Case& c : cases) {
        const std::vector<std::optional<DriveMap>> maps = DriveMapsOf(c.sessions, c.record, TrueLine());
        ASSERT_EQ(maps.size(), c.sessions.size()) << c.name;
        for (size_t i = 0; i < maps.size(); ++i) EXPECT_EQ(maps[i].has_value(), c.mapped[i]) << c.name << ", session " << i;
    }
}

// A receiver that sends GGA alone dates no fix: the map puts them on the
// session's day, and draws what it draws of the same drive with RMC.
TEST(DriveMapTest, AGgaOnlyRecordGivesTheSameMap) {
    const SteadyLaps laps(kSteadyTrial);
    const std::string nmea = NmeaOfDrive(laps, kJuly5);
    std::string ggaOnly;
    for (size_t start = 0; start < nmea.size();) {
        const size_t end = nmea.find('\n', start) + 1;
        if (nmea.compare(start + 3, 3, "GGA") == 0) ggaOnly += nmea.substr(start, end - start);
        start = end;
    }
    const LoggedSession session = SessionOf(laps, kJuly5, 120);
    const std::optional<DriveMap> withRmc = DriveMapOf(session, RecordOf(nmea), TrueLine());
    const std::optional<DriveMap> map = DriveMapOf(session, RecordOf(ggaOnly), TrueLine());
    ASSERT_TRUE(withRmc && map);
    ASSERT_EQ(map->drive.size(), withRmc->drive.size());
    for (size_t stretch = 0; stretch < map->drive.size(); ++stretch)
        EXPECT_EQ(map->drive[stretch].size(), withRmc->drive[stretch].size()) << stretch;
    ASSERT_EQ(map->laps.size(), withRmc->laps.size());
    for (size_t lap = 0; lap < map->laps.size(); ++lap) {
        EXPECT_EQ(map->laps[lap].places.size(), withRmc->laps[lap].places.size()) << lap;
        EXPECT_EQ(map->laps[lap].deltas.size(), withRmc->laps[lap].deltas.size()) << lap;
    }
}

TEST(DriveMapTest, NoMapWhereTheRecordDoesNotCoverTheSession) {
    const SteadyLaps laps(kSteadyTrial);
    const GpsRecord record = RecordOf(NmeaOfDrive(laps, kJuly5));
    LoggedSession otherDay = SessionOf(laps, kJuly5 + 86400000, 120);
    LoggedSession unknownStart = SessionOf(laps, kJuly5, 120);
    unknownStart.start = LocalDateTime{};
    LoggedSession noTimes = SessionOf(laps, kJuly5, 120, 0, 0);
    for (const LoggedSession* session : {&otherDay, &unknownStart, &noTimes}) {
        EXPECT_FALSE(DriveMapOf(*session, record, TrueLine()));
        EXPECT_FALSE(DriveMapOf(*session, record, std::nullopt));
    }
    EXPECT_FALSE(DriveMapOf(SessionOf(laps, kJuly5, 120), GpsRecord{}, TrueLine()));
}

// ---- only what the car did ----

struct Extent {
    Vec2 low{1e18, 1e18}, high{-1e18, -1e18};
};

Extent ExtentOf(const DriveMap& map) {
    Extent extent;
    for (const std::vector<Vec2>& stretch : map.drive)
        for (Vec2 place : stretch) {
            extent.low = {std::min(extent.low.x, place.x), std::min(extent.low.y, place.y)};
            extent.high = {std::max(extent.high.x, place.x), std::max(extent.high.y, place.y)};
        }
    return extent;
}

// The record breaks off (a receiver unplugged) or holds fixes the car cannot
// have given: the line breaks at the gap, those fixes are left out and
// counted, and what is drawn spans what the car drove.
TEST(DriveMapTest, OnlyWhatTheCarDidIsDrawn) {
    const SteadyLaps laps(kSteadyTrial);
    const double inLap1A = laps.Crossings()[2] + 30.0;  // seconds into the drive
    const int periodMs = 200;
    const size_t fixIn1A = static_cast<size_t>(inLap1A * 1000 / periodMs);
    const LatLon nowhere{0.0, 0.0};
    const LatLon twoKilometresNorth{DriveOnGlobe{}.origin.latitude + 0.018, DriveOnGlobe{}.origin.longitude};
    const struct Case {
        const char* name;
        double dropoutSeconds;
        std::vector<std::pair<size_t, LatLon>> moved;  // fixes put elsewhere
        size_t stretches;
        long leftOut;
    } cases[] = {
        {"a clean record", 0.0, {}, 1, 0},
        {"unplugged for 4 s", 4.0, {}, 2, 0},
        {"unplugged for 1 s: bridged", 1.0, {}, 1, 0},
        {"a fix at 0 N 0 E", 0.0, {{fixIn1A, nowhere}}, 1, 1},
        {"three fixes at 0 N 0 E in a row", 0.0, {{fixIn1A, nowhere}, {fixIn1A + 1, nowhere}, {fixIn1A + 2, nowhere}}, 1, 3},
        {"a fix 2 km off the track", 0.0, {{fixIn1A, twoKilometresNorth}}, 1, 1},
        {"a fix at 0 N 0 E after a gap", 4.0, {{fixIn1A + 25, nowhere}}, 2, 1},
    };
    const std::optional<DriveMap> clean =
        DriveMapOf(SessionOf(laps, kJuly5, 120), RecordOf(NmeaOfDrive(laps, kJuly5)), TrueLine());
    ASSERT_TRUE(clean);
    for (const Case& c : cases) {
        FixOptions options;
        options.periodMs = periodMs;
        options.dropoutFrom = inLap1A;
        options.dropoutSeconds = c.dropoutSeconds;
        DriveOnGlobe globe;
        globe.startUtcMs = kJuly5;
        std::vector<GpsFix> fixes = FixesAlong(laps.Path(), options, globe);
        for (const auto& [index, place] : c.moved) {
            fixes[index].latitude = place.latitude;
            fixes[index].longitude = place.longitude;
        }
        const std::optional<DriveMap> map =
            DriveMapOf(SessionOf(laps, kJuly5, 120), RecordOf(NmeaOf(fixes)), TrueLine());
        ASSERT_TRUE(map) << c.name;
        EXPECT_EQ(map->drive.size(), c.stretches) << c.name;
        EXPECT_EQ(map->leftOutFixes, c.leftOut) << c.name;
        const Extent extent = ExtentOf(*map), cleanExtent = ExtentOf(*clean);
        EXPECT_LT(Length(extent.low - cleanExtent.low) + Length(extent.high - cleanExtent.high), 1.0) << c.name;
        const std::vector<bool>& lap1AGaps = map->laps[0].afterGap;
        EXPECT_EQ(static_cast<size_t>(std::count(lap1AGaps.begin(), lap1AGaps.end(), true)), c.stretches - 1)
            << c.name << ": 1A's path breaks where the record does";
    }
}

// Without a line in the settings the segment times lay out where it is.
TEST(DriveMapTest, EstimatesTheLineFromTheSegmentTimes) {
    const SteadyLaps laps(LapsWith(121.0, 118.5, 120.2));
    const LoggedSession session = SessionOf(laps, kJuly5, 120);
    for (bool duringSessionOnly : {false, true}) {
        const GpsRecord record = RecordOf(NmeaOfDrive(laps, kJuly5, duringSessionOnly));
        const std::optional<TimingLineEnds> line = LineOfSegmentEnds(session, record);
        ASSERT_TRUE(line) << duringSessionOnly;
        const LocalProjection projection(DriveOnGlobe{}.origin);
        const Vec2 middle = 0.5 * (projection.ToLocal(line->end1) + projection.ToLocal(line->end2));
        EXPECT_LT(Length(middle - Track().PlaceAt(kLineAt)), 10.0) << duringSessionOnly;
        const std::optional<DriveMap> map = DriveMapOf(session, record, std::nullopt);
        ASSERT_TRUE(map) << duringSessionOnly;
        EXPECT_TRUE(map->lineEstimated);
        EXPECT_EQ(map->laps.size(), 6u);
    }
}

// ---- the drawing ----

std::string PageOf(const std::deque<LoggedSession>& sessions, const DriveRecord& drives) {
    SessionLog log;
    log.sessions = sessions;
    std::ostringstream out;
    WriteReportPage(log, out, &drives);
    return out.str();
}

std::string Article(const std::string& page, int number) {
    const std::string start = "<article class=\"sitzung\" id=\"sitzung-" + std::to_string(number) + "\"";
    const size_t begin = page.find(start);
    if (begin == std::string::npos) return "";
    return page.substr(begin, page.find("</article>", begin) - begin);
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

std::vector<Vec2> PointsOf(const std::string& points) {
    std::vector<Vec2> parsed;
    std::istringstream in(points);
    Vec2 point;
    char comma;
    while (in >> point.x >> comma >> point.y) parsed.push_back(point);
    return parsed;
}

// The bands of a lap's stretches, each once, in the order drawn.
std::vector<std::string> BandsOf(const std::string& svg, const std::string& lap) {
    static const std::regex stretch("<polyline class=\"runde (band-[a-z-]+)\" data-runde=\"(\\w+)\"");
    std::vector<std::string> bands;
    for (std::sregex_iterator it(svg.begin(), svg.end(), stretch), end; it != end; ++it)
        if ((*it)[2] == lap && std::find(bands.begin(), bands.end(), (*it)[1].str()) == bands.end())
            bands.push_back((*it)[1]);
    return bands;
}

TEST(DriveMapTest, AMapForEachSessionTheRecordCoversOnly) {
    const SteadyLaps laps(kSteadyTrial);
    // The stopped session drove its laps three hours later.
    const int64_t laterStart = kJuly5 + 3 * 60 * kMinuteMs;
    DriveRecord drives{RecordOf(NmeaOfDrive(laps, kJuly5) + NmeaOfDrive(laps, laterStart)), TrueLine()};
    const std::string page = PageOf(
        {SessionOf(laps, kJuly5 - 86400000, 120), SessionOf(laps, kJuly5, 120), SessionOf(laps, laterStart, 120, 0, 3)},
        drives);
    EXPECT_EQ(Article(page, 1).find("<figure class=\"karte\">"), std::string::npos);
    const std::string covered = Article(page, 2);
    EXPECT_NE(covered.find("<figure class=\"karte\">"), std::string::npos);
    for (const char* lap : {"1A", "2A", "3A", "1B", "2B", "3B"})
        EXPECT_FALSE(BandsOf(covered, lap).empty()) << lap;
    EXPECT_NE(covered.find("<line class=\"ziellinie\""), std::string::npos);
    EXPECT_EQ(covered.find("gesch\xC3\xA4tzt"), std::string::npos) << "the settings' line";
    const std::string stopped = Article(page, 3);
    EXPECT_FALSE(BandsOf(stopped, "1A").empty());
    EXPECT_TRUE(BandsOf(stopped, "2A").empty()) << "not driven in that session";
    EXPECT_EQ(PageOf({SessionOf(laps, kJuly5, 120)}, {GpsRecord{}, TrueLine()}).find("<figure class=\"karte\">"),
              std::string::npos);
}

// A session the record covers was timed with the receiver: a segment
// without a press's mark was taken by the crossing.
TEST(DriveMapTest, ASessionTheRecordCoversNamesTheSourceOfEachSegment) {
    const SteadyLaps laps(kSteadyTrial);
    LoggedSession session = SessionOf(laps, kJuly5, 120);
    session.segments[1]->byPress = true;
    const std::string page = PageOf({session}, {RecordOf(NmeaOfDrive(laps, kJuly5)), TrueLine()});
    static const std::regex source("<td class=\"quelle\">(\\w*)</td>");
    const std::string article = Article(page, 1);
    std::string sources;
    for (std::sregex_iterator it(article.begin(), article.end(), source), end; it != end; ++it)
        sources += (*it)[1].str() + " ";
    EXPECT_EQ(sources, "GPS Taste GPS GPS GPS GPS GPS GPS GPS GPS GPS ");
}

// 1A a second slower than set lap 1, 2A a second faster, 3A as fast.
TEST(DriveMapTest, EachLapColouredByItsDeltaToItsSetLap) {
    const SteadyLaps laps(LapsWith(121.0, 119.0, 120.0));
    const std::string page = PageOf({SessionOf(laps, kJuly5, 120)}, {RecordOf(NmeaOfDrive(laps, kJuly5)), TrueLine()});
    const std::string svg = Article(page, 1);
    const struct {
        const char* lap;
        std::vector<std::string> bands;
    } expected[] = {
        {"1A", {"band-genau", "band-langsam", "band-langsam-weit"}},
        {"2A", {"band-genau", "band-schnell", "band-schnell-weit"}},
        {"3A", {"band-genau"}},
    };
    for (const auto& lap : expected) EXPECT_EQ(BandsOf(svg, lap.lap), lap.bands) << lap.lap;
}

TEST(DriveMapTest, DeltaBandsBySignAndSize) {
    const struct {
        std::optional<double> delta;
        const char* band;
    } cases[] = {
        {std::nullopt, "band-ohne"}, {0.0, "band-genau"},          {0.1, "band-genau"},
        {-0.1, "band-genau"},        {0.3, "band-langsam"},        {-0.3, "band-schnell"},
        {0.8, "band-langsam-weit"},  {-0.8, "band-schnell-weit"},
    };
    for (const auto& c : cases) EXPECT_STREQ(DeltaBandClass(c.delta), c.band) << (c.delta ? *c.delta : -99);
}

// A drive straight north, then one straight east, drawn alone.
std::string SvgOf(const std::vector<Vec2>& drive) {
    DriveMap map;
    map.drive = {drive};
    map.lineEnd1 = drive.front() + Vec2{-30, 0};
    map.lineEnd2 = drive.front() + Vec2{30, 0};
    std::ostringstream out;
    {
        Html html(out);
        WriteDriveMap(html, map, 1);
    }
    return out.str();
}

std::vector<Vec2> TrackPointsIn(const std::string& svg) {
    static const std::regex track("class=\"strecke\" points=\"([^\"]*)\"");
    std::smatch match;
    if (!std::regex_search(svg, match, track)) return {};
    return PointsOf(match[1]);
}

TEST(DriveMapTest, NorthUpEastRight) {
    const std::vector<Vec2> north = TrackPointsIn(SvgOf({{0, 0}, {0, 500}, {0, 1000}}));
    ASSERT_GE(north.size(), 2u);
    EXPECT_LT(north.back().y, north.front().y - 100) << "a drive north goes up the page";
    EXPECT_NEAR(north.back().x, north.front().x, 0.1);
    const std::vector<Vec2> east = TrackPointsIn(SvgOf({{0, 0}, {500, 0}, {1000, 0}}));
    ASSERT_GE(east.size(), 2u);
    EXPECT_GT(east.back().x, east.front().x + 100) << "a drive east goes right";
}

// The bar is as long on the page as its metres are on the map's scale.
TEST(DriveMapTest, TheScaleBarMeasuresTheMap) {
    const struct {
        double metres;  // the drive's length, north
        double bar;
    } cases[] = {{1000.0, 200.0}, {4000.0, 1000.0}, {12000.0, 5000.0}, {90.0, 20.0}};
    for (const auto& c : cases) {
        const std::string svg = SvgOf({{0, 0}, {0, c.metres}});
        const std::vector<Vec2> track = TrackPointsIn(svg);
        ASSERT_EQ(track.size(), 2u);
        const double unitsPerMetre = (track.front().y - track.back().y) / c.metres;
        static const std::regex bar("data-meter=\"([0-9.]+)\"><line class=\"achse\" x1=\"([0-9.]+)\" x2=\"([0-9.]+)\"");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(svg, match, bar)) << c.metres;
        EXPECT_EQ(std::stod(match[1]), c.bar) << c.metres;
        EXPECT_NEAR(std::stod(match[3]) - std::stod(match[2]), c.bar * unitsPerMetre, 0.15) << c.metres;
    }
}

TEST(DriveMapTest, RoundLengths) {
    const struct {
        double atMost, round;
    } cases[] = {{1.0, 1.0}, {1.9, 1.0}, {2.0, 2.0}, {4.99, 2.0}, {5.0, 5.0}, {740.0, 500.0}, {1000.0, 1000.0},
                 {2400.0, 2000.0}};
    for (const auto& c : cases) EXPECT_EQ(RoundLengthAtMost(c.atMost), c.round) << c.atMost;
}

// ---- the record as a file ----

TEST(DriveMapTest, BrokenLinesOfTheRecordAreSkippedAndCounted) {
    const SteadyLaps laps(kSteadyTrial);
    std::string nmea = NmeaOfDrive(laps, kJuly5);
    const size_t middle = nmea.find("\r\n", nmea.size() / 2) + 2;
    nmea.insert(middle, "$GNRMC,101010.00,A,50,N*00\r\n\x01\xFF<b>\r\n$GNGGA,0942");
    const GpsRecord record = RecordOf(nmea);
    EXPECT_EQ(record.unreadLines, 3);
    const std::string page = PageOf({SessionOf(laps, kJuly5, 120)}, {record, TrueLine()});
    // Said plainly under the map the lines were among, not as a warning.
    const std::string article = Article(page, 1);
    const size_t map = article.find("<figure class=\"karte\">");
    EXPECT_NE(map, std::string::npos);
    EXPECT_GT(article.find("RQZ_GPS.nmea: 3 Zeilen nicht erkannt"), map);
    EXPECT_EQ(Count(page, "nicht erkannt"), 1u);
    EXPECT_EQ(Count(page, "class=\"warnung"), 0u);
}

// The record read as the program reads the port: whatever the line ends, and
// whatever lies before or between the sentences, the same fixes and the same
// map; each stretch of foreign bytes counted once.
TEST(DriveMapTest, ReadsTheRecordAsTheProgramReadsThePort) {
    const SteadyLaps laps(kSteadyTrial);
    const std::string clean = NmeaOfDrive(laps, kJuly5);
    const struct {
        const char* what;
        const char* before;  // each sentence
        const char* end;
        bool unreadEach;  // a stretch counted for each sentence
    } cases[] = {
        {"CR LF", "", "\r\n", false},
        {"LF only", "", "\n", false},
        {"CR only", "", "\r", false},
        {"bytes before $", "\x1b[2J;", "\r\n", true},
        {"binary garbage between sentences", "\xB5\x62\x01\x07\xFF", "\n", true},
    };
    const GpsRecord cleanRecord = RecordOf(clean);
    const long sentences = static_cast<long>(std::count(clean.begin(), clean.end(), '\n'));
    for (const auto& c : cases) {
        std::string nmea;
        for (size_t start = 0, end; (end = clean.find("\r\n", start)) != std::string::npos; start = end + 2)
            nmea += c.before + clean.substr(start, end - start) + c.end;
        const GpsRecord record = RecordOf(nmea);
        ASSERT_EQ(record.fixes.size(), cleanRecord.fixes.size()) << c.what;
        for (size_t i = 0; i < record.fixes.size(); ++i)
            ASSERT_EQ(record.fixes[i].utcMs, cleanRecord.fixes[i].utcMs) << c.what << ", fix " << i;
        EXPECT_EQ(record.unreadLines, c.unreadEach ? sentences : 0) << c.what;
        const std::string page = PageOf({SessionOf(laps, kJuly5, 120)}, {record, TrueLine()});
        EXPECT_NE(Article(page, 1).find("<figure class=\"karte\">"), std::string::npos) << c.what;
    }
}

// The tool and the menu item read the record and the line beside the log.
TEST(DriveMapTest, TheReportReadsTheRecordAndTheLineBesideTheLog) {
    ScopedWorkingDirectory directory;
    const SteadyLaps laps(kSteadyTrial);
    const std::string header = "\r\n---------------------  Start Session: 05.07.2026 , 11:42 Uhr  ---------------------\r\n";
    std::string log = header;
    const LoggedSession session = SessionOf(laps, kJuly5, 120);
    for (int segment = 1; segment <= 2; ++segment) {
        const int hundredths = session.Segment(segment)->hundredths;
        log += std::string(SegmentNo(segment).logLabel) +
               Format("%02d:%02d.%02d\r\n", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    }
    std::filesystem::create_directory("tag");
    WriteFile("tag/RQZ_Logfile.txt", log);
    WriteFile("tag/RQZ_GPS.nmea", NmeaOfDrive(laps, kJuly5));
    WriteFile("tag/stopwatch.ini", "[gps]\r\nline=" + LineText(TrueLine()) + "\r\n");
    ASSERT_EQ(WriteReport("tag/RQZ_Logfile.txt", "seite.html").result, ReportOutcome::Written);
    const std::string page = ReadFile("seite.html");
    EXPECT_NE(page.find("<figure class=\"karte\">"), std::string::npos);
    EXPECT_EQ(page.find("gesch\xC3\xA4tzt"), std::string::npos) << "the line of the settings beside the log";
}

}  // namespace
}  // namespace lapwatch::test
