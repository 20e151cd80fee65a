// The stopwatch fed with a synthetic drive's sentences on the simulated clock:
// crossings take time as presses at the crossing instants would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gps/GpsSettings.h"
#include "gps/ReceiverLink.h"
#include "journal/SessionJournal.h"
#include "log/SessionLog.h"
#include "report/LogReader.h"
#include "replay/SimulatedStopwatch.h"
#include "tests/support/GpsTrial.h"
#include "tests/support/WorkingDirectory.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace lapwatch::test {
namespace {

const std::string& LineKeys() {
    static const std::string keys = "\r\nline=" + TheDrive().LineSetting();
    return keys;
}

int TakeSounds(const Trial& trial) {
    int sounds = 0;
    for (const PlayedSound& sound : trial.platform.Sounds()) sounds += sound.file == "stop.wav";
    return sounds;
}

// The arrival of the first fix after an instant: after a crossing, the fix that shows it.
double FirstArrivalAfter(const Drive& drive, double ms) {
    for (const Arrival& arrival : drive.arrivals)
        if (static_cast<double>(arrival.atMs) > ms) return static_cast<double>(arrival.atMs);
    return 1e18;
}

// A crossing of the 1 Hz drive whose fix comes late: a press just after the
// line waits long enough for something else to happen meanwhile.
int CrossingWithLateFix() {
    for (int index = 1; index <= 4; ++index)
        if (FirstArrivalAfter(TheDriveAt1Hz(), Crossing(index)) - Crossing(index) > 600) return index;
    return 0;
}

struct Rate {
    const char* name;
    const Drive& (*drive)();
    double toleranceMs;  // of a segment a crossing closed
};
const Rate kRates[] = {{"1 Hz", TheDriveAt1Hz, 5.0}, {"10 Hz", TheDrive, 1.0}};

// One press at the line, then every segment from the crossings; the fuel laps
// pass over the crossing between their two laps.
TEST(GpsTakeTimeTest, ATrialIsTakenByTheCrossings) {
    GpsTrial trial("\r\nline=" + TheDrive().LineSetting());
    const int64_t press = trial.PressAt(Crossing(0) + 200);
    trial.FeedUntil(Crossing(12) + 2000);
    trial.ExpectSegment(1, Crossing(1) - static_cast<double>(press));
    const int closing[12] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};  // the crossing that closes each segment
    for (int segment = 2; segment <= 11; ++segment)
        trial.ExpectSegment(segment, Crossing(closing[segment]) - Crossing(closing[segment - 1]));
    // The press and the eleven crossings each sounded like a press.
    int takeSounds = 0;
    for (const PlayedSound& sound : trial.platform.Sounds()) takeSounds += sound.file == "stop.wav";
    EXPECT_EQ(takeSounds, 12);
}

// Only a press starts a session: the crossings before it take nothing, and the
// first crossing after it closes the intro lap.
TEST(GpsTakeTimeTest, CrossingsBeforeTheFirstPressTakeNothing) {
    GpsTrial trial("\r\nline=" + TheDrive().LineSetting());
    trial.FeedUntil(Crossing(2) + 2000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 0);
    EXPECT_TRUE(trial.platform.Sounds().empty());
    EXPECT_FALSE(trial.platform.TimerRunning());
    EXPECT_FALSE(FileExists(kJournalFileName)) << "no session was journaled";
    const int64_t press = trial.PressAt(Crossing(2) + 4000);
    trial.FeedUntil(Crossing(3) + 1000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 2);
    trial.ExpectSegment(1, Crossing(3) - static_cast<double>(press));
}

// After an accepted take-time, one from the other source within the guard
// window is the same crossing: a press from habit, or the crossing already taken by hand.
TEST(GpsTakeTimeTest, TheGuardWindowIgnoresTheOtherSource) {
    GpsTrial trial("\r\nline=" + TheDrive().LineSetting() + "\r\nguard=10");
    trial.PressAt(Crossing(0) + 300);
    trial.FeedUntil(Crossing(0) + 5000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 1) << "the crossing just after the press";
    trial.FeedUntil(Crossing(1) + 1000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 2) << "the next crossing";
    trial.PressAt(Crossing(1) + 9000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 2) << "a press 9 s after the crossing";
    trial.PressAt(Crossing(1) + 11000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 3) << "a press 11 s after it";
    trial.FeedUntil(Crossing(2) + 1000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 4) << "the crossing a lap after the press";
}

// The line a press wrote into the settings file, in the drive's frame.
struct SavedLine {
    Vec2 end1, end2;
    Vec2 Middle() const { return 0.5 * (end1 + end2); }
};
std::optional<SavedLine> LineInSettings() {
    const std::string text = ReadIniValue(kSettingsFileName, "gps", "line", "");
    LatLon end1, end2;
    if (std::sscanf(text.c_str(), "%lf,%lf,%lf,%lf", &end1.latitude, &end1.longitude, &end2.latitude,
                    &end2.longitude) != 4)
        return std::nullopt;
    const LocalProjection projection(TheDrive().globe.origin);
    return SavedLine{projection.ToLocal(end1), projection.ToLocal(end2)};
}

// Without a line, the first press with a fix sets it across the car's way
// and keeps it in the settings file.
TEST(GpsTakeTimeTest, TheFirstPressSetsTheLine) {
    GpsTrial trial("");
    const int64_t press = trial.PressAt(Crossing(0));
    trial.FeedUntil(Crossing(1) + 1000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 2);
    trial.ExpectSegment(1, Crossing(1) - static_cast<double>(press));

    const std::optional<SavedLine> line = LineInSettings();
    ASSERT_TRUE(line);
    EXPECT_NEAR(Length(line->Middle() - TheDrive().track.PlaceAt(kLineDistance)), 0.0, 1.0);
    EXPECT_NEAR(Length(line->end2 - line->end1), 60.0, 0.01);
}

// Without a line, a press before the receiver has a fix sets none, and the
// caption says so. The first press with a fix sets it; a press while that one
// still waits for the fix after it moves nothing.
TEST(GpsTakeTimeTest, TheFirstPressWithAFixSetsTheLine) {
    const int k = CrossingWithLateFix();
    ASSERT_NE(k, 0);
    GpsTrial trial("", kQuietSettings, 0, TheDriveAt1Hz().arrivals);
    trial.PressAt(10);
    trial.FeedUntil(5000);
    EXPECT_EQ(trial.platform.WindowWarning(), "keine Linie");
    trial.PressAt(Crossing(k));
    const int64_t second = trial.PressAt(Crossing(k) + 400);
    trial.FeedUntil(Crossing(k) + 1500);
    EXPECT_EQ(trial.platform.WindowWarning(), "Linie gesetzt");
    trial.FeedUntil(Crossing(k + 1) + 2000);
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 4);
    trial.ExpectSegment(3, Crossing(k + 1) - static_cast<double>(second), 5.0);

    const std::optional<SavedLine> line = LineInSettings();
    ASSERT_TRUE(line);
    EXPECT_NEAR(Length(line->Middle() - TheDrive().track.PlaceAt(kLineDistance)), 0.0, 2.0);
}

// A segment over an hour: the clock restarts it at the hour, and a crossing
// just before the restart, known only at the fix after it, closes the segment
// as it ran then; the next one starts at the crossing.
TEST(GpsTakeTimeTest, ACrossingJustBeforeTheHoursRestartClosesTheSegmentAsItRan) {
    const std::vector<Arrival>& arrivals = TheDrive().arrivals;
    const double fixArrival =
        static_cast<double>(std::find_if(arrivals.begin(), arrivals.end(), [](const Arrival& arrival) {
                                return static_cast<double>(arrival.atMs) > Crossing(0);
                            })->atMs);
    ASSERT_GE(fixArrival - Crossing(0), 20.0) << "room for the restart between the crossing and its fix";
    const double restartAt = std::floor((Crossing(0) + fixArrival) / 2);
    // The stopwatch's clock starts an hour and a minute before the drive.
    GpsTrial trial("\r\nline=" + TheDrive().LineSetting(), kQuietSettings, -3660000);
    const int64_t press = trial.PressAt(restartAt - 3600000.0);
    trial.FeedUntil(Crossing(0) + 1000);
    ASSERT_FALSE(trial.platform.Messages().empty()) << "the hour's restart came";
    EXPECT_EQ(trial.platform.Messages().front().text, "Stunde beendet, Uhr wurde neu gestartet.");
    EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 2);
    trial.ExpectSegment(1, Crossing(0) - (static_cast<double>(press) - 3660000.0));
    trial.FeedUntil(Crossing(1) + 1000);
    trial.ExpectSegment(2, Crossing(1) - Crossing(0));
}

// fuelcrossings: the crossings the fuel-laps segment passes over before the one that closes it.
TEST(GpsTakeTimeTest, TheFuelLapsPassOverTheirCrossings) {
    for (int passed = 0; passed <= 2; ++passed) {
        GpsTrial trial("\r\nline=" + TheDrive().LineSetting() + "\r\nfuelcrossings=" + std::to_string(passed));
        trial.PressAt(Crossing(0) + 200);
        trial.FeedUntil(Crossing(6 + passed) + 2000);
        EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 7) << passed;
        trial.ExpectSegment(6, Crossing(6 + passed) - Crossing(5));
    }
}

// ---- a press near the line ----

// At 1 Hz a crossing is known up to a second after it: a press from habit
// just after the line waits for that fix, and the crossing takes the time,
// with the one sound the press made.
TEST(GpsHabitPressTest, APressJustAfterTheLineLeavesTheTimeToTheCrossing) {
    for (const Rate& rate : kRates)
        for (const double afterMs : {100.0, 300.0, 500.0, 700.0, 900.0}) {
            SCOPED_TRACE(std::string(rate.name) + ", " + std::to_string(afterMs) + " ms after the line");
            GpsTrial trial(LineKeys(), kQuietSettings, 0, rate.drive().arrivals);
            const int64_t start = trial.PressAt(Crossing(0) + 200);
            for (int segment = 1; segment <= 3; ++segment) trial.PressAt(Crossing(segment) + afterMs);
            trial.FeedUntil(Crossing(3) + 3000);
            EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 4);
            trial.ExpectSegment(1, Crossing(1) - static_cast<double>(start), rate.toleranceMs);
            for (int segment = 2; segment <= 3; ++segment)
                trial.ExpectSegment(segment, Crossing(segment) - Crossing(segment - 1), rate.toleranceMs);
            EXPECT_EQ(TakeSounds(trial), 4);
        }
}

// Far from the line, without a receiver to decide, or with nothing for it to
// decide, a press takes the time at once, as it always did.
TEST(GpsHabitPressTest, APressTheReceiverCannotDecideActsAtOnce) {
    // The 1 Hz receiver's last fix before it falls silent near the line: a
    // press 1.7 s later still has a fix, but the next one is overdue.
    const double overdueFrom = FirstArrivalAfter(TheDriveAt1Hz(), Crossing(1) - 2200);
    const struct {
        const char* name;
        const Drive& (*drive)();
        std::string keys;
        double startAt;    // the first press
        double feedUntil;  // the receiver's last sentence before the press
        double pressAt;
        bool portGone;
    } cases[] = {
        {"2 s before the line, 1 Hz", TheDriveAt1Hz, LineKeys(), Crossing(0) + 200, Crossing(1) - 2000, Crossing(1) - 2000, false},
        {"2 s before the line, 10 Hz", TheDrive, LineKeys(), Crossing(0) + 200, Crossing(1) - 2000, Crossing(1) - 2000, false},
        {"the port gone", TheDriveAt1Hz, LineKeys(), Crossing(0) + 200, Crossing(1) - 100, Crossing(1) + 100, true},
        {"the next fix overdue", TheDriveAt1Hz, LineKeys(), Crossing(0) + 200, overdueFrom,
         overdueFrom + 1700, false},
        {"take=0", TheDriveAt1Hz, LineKeys() + "\r\ntake=0", Crossing(0) + 200, Crossing(1) + 300, Crossing(1) + 300, false},
        {"no line", TheDriveAt1Hz, "", 10, Crossing(1) + 300, Crossing(1) + 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GpsTrial trial(c.keys, kQuietSettings, 0, c.drive().arrivals);
        const int64_t start = trial.PressAt(c.startAt);
        trial.FeedUntil(c.feedUntil);
        if (c.portGone) trial.dlg.OnGpsLinkState({GpsLinkStatus::Missing});
        trial.AdvanceTo(static_cast<int64_t>(c.pressAt));
        trial.dlg.OnBnClickedStart();
        EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 2);
        trial.ExpectSegment(1, c.pressAt - static_cast<double>(start), 10.0);
        EXPECT_EQ(TakeSounds(trial), 2);
    }
}

// Whatever comes while a press waits for its fix: a command acts after the
// press, which then takes the time at its own instant; a second press is the
// first one bouncing.
TEST(GpsHabitPressTest, AWaitingPressKeepsItsPlaceAmongTheCommands) {
    const int k = CrossingWithLateFix();
    ASSERT_NE(k, 0);
    enum class Outcome { CrossingTook, PressTook, PressTakenBack, SessionEnded };
    using D = CRQZStopwatchDlg;
    const struct {
        const char* name;
        void (*command)(D&);
        Outcome outcome;
    } cases[] = {
        {"the ticks only", nullptr, Outcome::CrossingTook},
        {"a second press", [](D& d) { d.OnBnClickedStart(); }, Outcome::CrossingTook},
        {"the key lock switched on", [](D& d) { d.OnBnClickedKeyLock(1); }, Outcome::PressTook},
        {"pause", [](D& d) { d.OnBnClickedPause(); }, Outcome::PressTook},
        {"the window closed", [](D& d) { d.ConfirmExit(); }, Outcome::PressTook},
        {"correction", [](D& d) { d.OnBnClickedCorrection(); }, Outcome::PressTakenBack},
        {"K", [](D& d) { d.CorrectIfSegmentsClosed(); }, Outcome::PressTakenBack},
        {"stop", [](D& d) { d.OnBnClickedStop(); }, Outcome::SessionEnded},
        {"reset", [](D& d) { d.OnBnClickedReset(); }, Outcome::SessionEnded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GpsTrial trial(LineKeys(), kQuietSettings, 0, TheDriveAt1Hz().arrivals);
        trial.PressAt(Crossing(0) + 200);
        trial.FeedUntil(Crossing(k) - 1000);
        const std::string closedBefore = k >= 2 ? trial.Text(kSegmentReadouts[k - 2]) : "";
        const double press = static_cast<double>(trial.PressAt(Crossing(k) + 100));
        EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, k) << "the press waits";
        trial.FeedUntil(Crossing(k) + 200);
        if (c.command) c.command(trial.dlg);
        trial.FeedUntil(Crossing(k) + 2000);
        const double segmentStart = Crossing(k - 1);
        switch (c.outcome) {
        case Outcome::CrossingTook:
            EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, k + 1);
            trial.ExpectSegment(k, Crossing(k) - segmentStart, 5.0);
            EXPECT_EQ(TakeSounds(trial), k + 1);
            break;
        case Outcome::PressTook:
            EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, k + 1);
            trial.ExpectSegment(k, press - segmentStart, 2.0);
            break;
        case Outcome::PressTakenBack:
            EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, k);
            EXPECT_EQ(trial.Text(kSegmentReadouts[k - 1]), kRunning);
            break;
        case Outcome::SessionEnded:
            EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 0);
            EXPECT_EQ(trial.dlg.GetTrial().m_nLastLap, 0);
            break;
        }
        EXPECT_EQ(trial.dlg.m_bPaused, std::string(c.name) == "pause" ? 1 : 0);
        if (k >= 2) {
            EXPECT_EQ(trial.Text(kSegmentReadouts[k - 2]), closedBefore) << "the segment before, untouched";
        }
    }
}

// The caption follows the receiver, and is written only when its text changes:
// never at a tick that changes nothing.
TEST(GpsCaptionTest, TheCaptionSaysTheReceiversState) {
    GpsTrial trial("");  // no line: the first press sets it
    trial.FeedUntil(1000);
    trial.dlg.OnGpsLinkState({GpsLinkStatus::Missing});
    trial.FeedUntil(1500);  // the last sentences before the port went
    trial.dlg.OnGpsLinkState({GpsLinkStatus::Open});
    trial.PressAt(Crossing(0));
    trial.FeedUntil(Crossing(0) + 200);
    EXPECT_EQ(trial.platform.WindowWarning(), "Linie gesetzt");
    trial.FeedUntil(Crossing(0) + 4990);
    EXPECT_EQ(trial.platform.WindowWarning(), "Linie gesetzt") << "for five seconds";
    trial.FeedUntil(Crossing(0) + 5200);
    EXPECT_EQ(trial.platform.WindowWarning(), "GPS 10 Hz");
    // The receiver falls silent; the ticks go on.
    trial.AdvanceBy(2900);
    EXPECT_EQ(trial.platform.WindowWarning(), "GPS 10 Hz") << "a fix or two missing is no news";
    trial.AdvanceBy(200);
    const std::vector<std::string> expected = {
        "", "GPS: warte auf COM7", "GPS: kein Fix", "keine Linie", "GPS: COM7 fehlt", "keine Linie", "Linie gesetzt", "GPS 10 Hz", "GPS: kein Fix"};
    EXPECT_EQ(trial.platform.WindowWarnings(), expected);
}

// The state and a warning of the log or the journal stand side by side.
TEST(GpsCaptionTest, TheStateStandsBesideAWarning) {
    GpsTrial trial("\r\nline=" + TheDrive().LineSetting(), SettingsWith({{"logging", "1"}}, kQuietSettings));
    trial.platform.MakeUnchangeable("RQZ_Logfile.txt");
    trial.PressAt(2000);
    EXPECT_EQ(trial.platform.WindowWarning(),
              "GPS 10 Hz \x96 Logdatei kann nicht ge\xF6" "ffnet werden: Sitzung wird nicht aufgezeichnet!");
    trial.dlg.OnGpsLinkState({GpsLinkStatus::Missing});
    EXPECT_EQ(trial.platform.WindowWarning(),
              "GPS: COM7 fehlt \x96 Logdatei kann nicht ge\xF6" "ffnet werden: Sitzung wird nicht aufgezeichnet!");
}

// The sentences the drive sent while the clock went from one time to another, as a receiver sent them.
std::string SentBetween(double fromMs, double toMs) {
    std::string sent;
    for (const Arrival& arrival : TheDrive().arrivals)
        if (arrival.atMs > fromMs && arrival.atMs <= toMs) sent += arrival.sentence;
    return sent;
}

// With logging on, every sentence of a session goes to "RQZ_GPS.nmea" as it
// came, within a second; those before the first press and after the end do not.
TEST(GpsLogTest, TheSessionsSentencesAreLoggedAsTheyCame) {
    GpsTrial trial("\r\nline=" + TheDrive().LineSetting(), SettingsWith({{"logging", "1"}}, kQuietSettings));
    const double press = static_cast<double>(trial.PressAt(Crossing(0) + 200));
    for (double at = press + 500; at < press + 8000; at += 730) {
        trial.FeedUntil(at);
        const std::string logged = ReadFile("RQZ_GPS.nmea");
        EXPECT_EQ(logged.substr(0, SentBetween(press, at - 1000).size()), SentBetween(press, at - 1000))
            << "at " << at - press << " ms into the session";
    }
    trial.FeedUntil(Crossing(1) + 3000);
    trial.dlg.OnBnClickedStop();
    const double stop = static_cast<double>(trial.platform.Now());
    trial.FeedUntil(Crossing(1) + 6000);
    EXPECT_EQ(ReadFile("RQZ_GPS.nmea"), SentBetween(press, stop));
    EXPECT_EQ(trial.platform.WindowWarning(), "GPS 10 Hz");
}

// With a receiver, the line of a segment that a press closed carries a mark
// after its fixed part, which the Auswertung reads; a crossing's has none.
TEST(GpsLogTest, ASegmentAPressClosedIsMarked) {
    GpsTrial trial(LineKeys(), SettingsWith({{"logging", "1"}}, kQuietSettings));
    trial.PressAt(Crossing(0) + 200);
    trial.FeedUntil(Crossing(1) + 1000);
    trial.PressAt(Crossing(2) - 2000);
    trial.PressAt(Crossing(3) - 2000);
    trial.FeedUntil(Crossing(4) + 1000);
    trial.dlg.OnBnClickedStop();
    const std::string log = ReadFile(kLogFileName);
    // Each line as the log has it, without its line end: the fixed part, then the mark.
    const struct {
        const char* start;
        const char* fixedEnd;
        bool marked;
    } lines[] = {
        {"Einf\xFChrungsrunde: ", "", false},
        {"Setzzeit 1:       ", "", true},
        {"Best\xE4tigung 1A:   ", " Sek.)", true},
        {"Best\xE4tigung 2A:   ", " Sek.)", false},
    };
    const auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    for (const auto& line : lines) {
        const size_t at = log.find(std::string("\r\n") + line.start);
        ASSERT_NE(at, std::string::npos) << line.start;
        std::string text = log.substr(at + 2, log.find("\r\n", at + 2) - at - 2);
        EXPECT_EQ(endsWith(text, " [Taste]"), line.marked) << text;
        if (line.marked) text.resize(text.size() - 8);
        EXPECT_TRUE(endsWith(text, line.fixedEnd)) << text;
        EXPECT_EQ(text.find('['), std::string::npos) << text;
    }
    std::istringstream in(log);
    const SessionLog read = ReadSessionLog(in);
    ASSERT_EQ(read.sessions.size(), 1u);
    EXPECT_EQ(read.unreadLineCount, 0);
    const bool byPress[4] = {false, true, true, false};
    for (int segment = 1; segment <= 4; ++segment) {
        ASSERT_TRUE(read.sessions[0].Segment(segment)) << segment;
        EXPECT_EQ(read.sessions[0].Segment(segment)->byPress, byPress[segment - 1]) << segment;
    }
}

// No file without a receiver set, or with logging off.
TEST(GpsLogTest, NoFileWithoutGpsOrLogging) {
    const std::string loggingOn = SettingsWith({{"logging", "1"}}, kQuietSettings);
    for (const std::string& settings : {loggingOn, GpsSettingsText("")}) {
        Trial trial(settings);
        DriveFeed feed;
        for (const double pressAt : {1000.0, 61000.0}) {
            feed.Until(trial.stopwatch, pressAt);
            trial.dlg.OnBnClickedStart();
        }
        feed.Until(trial.stopwatch, 70000);
        EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 2);
        EXPECT_FALSE(FileExists("RQZ_GPS.nmea")) << settings;
    }
}

// A file that cannot be written costs the file, never the timing, and the
// caption says so once.
TEST(GpsLogTest, AFileThatCannotBeWrittenIsSaidOnce) {
    const std::string warning =
        "GPS 10 Hz \x96 \"RQZ_GPS.nmea\" kann nicht geschrieben werden: GPS wird nicht aufgezeichnet!";
    for (const bool opens : {true, false}) {
        GpsTrial trial("\r\nline=" + TheDrive().LineSetting(), SettingsWith({{"logging", "1"}}, kQuietSettings));
        if (opens)
            trial.platform.FailWritesTo("RQZ_GPS.nmea");
        else
            trial.platform.MakeUnchangeable("RQZ_GPS.nmea");
        const int64_t press = trial.PressAt(Crossing(0) + 200);
        trial.FeedUntil(Crossing(2) + 2000);
        EXPECT_EQ(trial.dlg.GetTrial().m_nCurLap, 3) << opens;
        trial.ExpectSegment(1, Crossing(1) - static_cast<double>(press));
        trial.ExpectSegment(2, Crossing(2) - Crossing(1));
        const std::vector<std::string>& captions = trial.platform.WindowWarnings();
        EXPECT_EQ(std::count(captions.begin(), captions.end(), warning), 1) << opens;
        EXPECT_EQ(captions.back(), warning) << opens;
    }
}

// A stopwatch started at a point of the drive in the test's folder: its clock
// reads that point, as on a computer that ran on.
struct DriveRun {
    explicit DriveRun(int64_t fromMs, const Drive& drive = TheDrive())
        : stopwatch(static_cast<uint32_t>(fromMs)), feed(fromMs, drive.arrivals) {
        stopwatch.platform.SetWallClock(kSimulatedWallClockStartMs + fromMs);
        stopwatch.StartUp();
    }
    SimulatedStopwatch stopwatch;
    DriveFeed feed;
};

enum class DriveAction { Press, SwitchSound };
struct DriveStep {
    double atMs;
    DriveAction action;
};

// The steps after fromMs up to untilMs, with the drive's sentences between them.
void RunDrive(DriveRun& run, const std::vector<DriveStep>& steps, double fromMs, double untilMs) {
    CRQZStopwatchDlg& dlg = run.stopwatch.dlg;
    for (const DriveStep& step : steps) {
        if (step.atMs <= fromMs || step.atMs > untilMs) continue;
        run.feed.Until(run.stopwatch, step.atMs);
        if (step.action == DriveAction::Press) {
            dlg.OnBnClickedStart();
        } else {
            run.stopwatch.platform.SwitchOption(Option::Sound, !dlg.GetOptions().m_bSound);
        }
    }
    run.feed.Until(run.stopwatch, untilMs);
}

std::string SegmentTexts(DriveRun& run) {
    std::string texts = "running " + std::to_string(run.stopwatch.dlg.GetTrial().m_nCurLap) + "\n";
    for (Readout readout : kSegmentReadouts) texts += run.stopwatch.platform.Shown().Text(readout) + "\n";
    return texts;
}

// True when a crossing's record lies on the clock before the record written just before it.
bool HasBackDatedCrossing(const JournalSession& journal) {
    for (size_t i = 1; i < journal.records.size(); ++i)
        if (journal.records[i].event == JournalEvent::Crossing &&
            journal.records[i].clockMs < journal.records[i - 1].clockMs)
            return true;
    return false;
}

// A session whose line the first press set, with the sound switched between a
// crossing and the fix that shows it, killed and started again: the rebuilt
// session has the line (without the settings file's) and the fuel laps'
// passed crossing, and takes the next crossings as if it had run on.
TEST(GpsJournalTest, AResumedSessionGoesOnTakingCrossings) {
    const std::vector<DriveStep> steps = {{Crossing(0), DriveAction::Press}, {Crossing(1) + 1, DriveAction::SwitchSound}};
    constexpr int64_t kDowntimeMs = 7000;
    const double end = Crossing(8) + 2000;
    std::string uninterrupted;
    {
        ScopedWorkingDirectory directory;
        WriteFile("stopwatch.ini", GpsSettingsText(""));
        DriveRun run(0);
        RunDrive(run, steps, -1, end);
        uninterrupted = SegmentTexts(run);
        EXPECT_EQ(run.stopwatch.dlg.GetTrial().m_nCurLap, 8);
    }
    for (const double killedAt : {Crossing(1) + 3000, Crossing(6) + 3000}) {
        SCOPED_TRACE("killed at " + std::to_string(killedAt));
        ScopedWorkingDirectory directory;
        WriteFile("stopwatch.ini", GpsSettingsText(""));
        {
            DriveRun killed(0);
            RunDrive(killed, steps, -1, killedAt);
            ASSERT_EQ(killed.stopwatch.dlg.GetTrial().m_nCurLap, killedAt < Crossing(2) ? 2 : 6) << "the sound switched before the crossing's fix";
        }
        JournalSession journal;
        ASSERT_TRUE(ParseJournal(ReadFile(kJournalFileName), journal));
        EXPECT_TRUE(HasBackDatedCrossing(journal));
        // A settings file that did not keep the line (write-protected, or put back).
        WriteFile("stopwatch.ini", GpsSettingsText(""));
        const int64_t resumedAt = static_cast<int64_t>(killedAt) + kDowntimeMs;
        DriveRun resumed(resumedAt);
        ASSERT_FALSE(resumed.stopwatch.platform.Messages().empty());
        EXPECT_EQ(resumed.stopwatch.platform.Messages().front().caption, "Messung fortsetzen");
        RunDrive(resumed, steps, killedAt, end);
        EXPECT_EQ(SegmentTexts(resumed), uninterrupted);
    }
}

// A press before the line waits for the fix after it, and the sound is
// switched meanwhile: the press is journaled behind that switch, at its own
// instant, and a session killed later resumes with it.
TEST(GpsJournalTest, APressJournaledAfterItsFixResumes) {
    int index = 1;
    while (index <= 4 && FirstArrivalAfter(TheDriveAt1Hz(), Crossing(index) - 101) < Crossing(index) - 90) ++index;
    ASSERT_LE(index, 4) << "a crossing whose fix comes after the switch";
    const std::vector<DriveStep> steps = {{Crossing(0) + 200, DriveAction::Press},
                                          {Crossing(index) - 150, DriveAction::Press},
                                          {Crossing(index) - 100, DriveAction::SwitchSound}};
    const double killedAt = Crossing(index) + 3000;
    const double end = Crossing(index + 1) + 2000;
    std::string uninterrupted;
    {
        ScopedWorkingDirectory directory;
        WriteFile("stopwatch.ini", GpsSettingsText(LineKeys()));
        DriveRun run(0, TheDriveAt1Hz());
        RunDrive(run, steps, -1, end);
        uninterrupted = SegmentTexts(run);
        EXPECT_EQ(run.stopwatch.dlg.GetTrial().m_nCurLap, index + 2);
    }
    ScopedWorkingDirectory directory;
    WriteFile("stopwatch.ini", GpsSettingsText(LineKeys()));
    { 
        DriveRun killed(0, TheDriveAt1Hz());
        RunDrive(killed, steps, -1, killedAt);
    }
    DriveRun resumed(static_cast<int64_t>(killedAt) + 7000, TheDriveAt1Hz());
    ASSERT_FALSE(resumed.stopwatch.platform.Messages().empty());
    EXPECT_EQ(resumed.stopwatch.platform.Messages().front().caption, "Messung fortsetzen");
    RunDrive(resumed, steps, killedAt, end);
    EXPECT_EQ(SegmentTexts(resumed), uninterrupted);
}

// A press not yet journaled is lost with the program, as any would be: the
// resumed session runs the segment it would have closed, up to the next crossing.
TEST(GpsJournalTest, APressWaitingForItsFixIsLostWithTheProgram) {
    const int k = CrossingWithLateFix();
    ASSERT_NE(k, 0);
    const std::vector<DriveStep> steps = {{Crossing(0) + 200, DriveAction::Press}, {Crossing(k) + 100, DriveAction::Press}};
    ScopedWorkingDirectory directory;
    WriteFile("stopwatch.ini", GpsSettingsText(LineKeys()));
    const double killedAt = Crossing(k) + 300;
    {
        DriveRun killed(0, TheDriveAt1Hz());
        RunDrive(killed, steps, -1, killedAt);
        EXPECT_EQ(killed.stopwatch.dlg.GetTrial().m_nCurLap, k) << "the press waits";
    }
    DriveRun resumed(static_cast<int64_t>(killedAt) + 7000, TheDriveAt1Hz());
    EXPECT_EQ(resumed.stopwatch.dlg.GetTrial().m_nCurLap, k);
    RunDrive(resumed, steps, killedAt, Crossing(k + 1) + 2000);
    EXPECT_EQ(resumed.stopwatch.dlg.GetTrial().m_nCurLap, k + 1);
    int minutes = 0, seconds = 0, hundredths = 0;
    ASSERT_EQ(std::sscanf(resumed.stopwatch.platform.Shown().Text(kSegmentReadouts[k - 1]).c_str(), "%d:%d.%d",
                          &minutes, &seconds, &hundredths),
              3);
    const double recordedMs = (minutes * 60 + seconds) * 1000.0 + hundredths * 10.0;
    EXPECT_NEAR(recordedMs + 5.0, Crossing(k + 1) - Crossing(k - 1), 7.0);
}

// The records a receiver adds read back as written, the line's ends to the
// last bit; a line record without its line, or with one that cannot be, is damage.
TEST(GpsJournalTest, TheNewRecordsReadBack) {
    JournalRecord line;
    line.event = JournalEvent::Line;
    line.clockMs = 52000;
    line.line = TimingLineEnds{{50.33561234567891, 6.947512345678912}, {50.336112345678905, 6.9479000000000006}};
    JournalRecord crossing = line;
    crossing.event = JournalEvent::Crossing;
    crossing.clockMs = 51900;
    crossing.lapMs = 50000;
    crossing.line.reset();
    JournalRecord passed = crossing;
    passed.event = JournalEvent::PassedCrossing;
    const std::string header = FormatJournalHeader({17, 12, 2026, 9, 42}, 2000);
    JournalRecord press;
    press.clockMs = 1900;
    JournalSession session;
    ASSERT_TRUE(ParseJournal(header + FormatJournalRecord(press) + FormatJournalRecord(line) +
                                 FormatJournalRecord(crossing) + FormatJournalRecord(passed),
                             session));
    ASSERT_EQ(session.records.size(), 4u);
    EXPECT_FALSE(session.lastRecordCut);
    EXPECT_EQ(session.records[1].event, JournalEvent::Line);
    ASSERT_TRUE(session.records[1].line);
    EXPECT_EQ(session.records[1].line->end1.latitude, line.line->end1.latitude);
    EXPECT_EQ(session.records[1].line->end1.longitude, line.line->end1.longitude);
    EXPECT_EQ(session.records[1].line->end2.latitude, line.line->end2.latitude);
    EXPECT_EQ(session.records[1].line->end2.longitude, line.line->end2.longitude);
    EXPECT_EQ(session.records[2].event, JournalEvent::Crossing);
    EXPECT_FALSE(session.records[2].line);
    EXPECT_EQ(session.records[3].event, JournalEvent::PassedCrossing);

    std::string withoutEnds = FormatJournalRecord(line);
    withoutEnds = withoutEnds.substr(0, withoutEnds.find(" line=")) + "\n";
    std::vector<std::string> damages{withoutEnds, "line utc=1 clock=1 lap=0 wait=13:00 x\n"};
    const LatLon end1 = line.line->end1;
    for (const TimingLineEnds impossible : {
             TimingLineEnds{end1, end1},                                       // both ends equal
             TimingLineEnds{end1, {end1.latitude + 0.000004, end1.longitude}},  // half a metre
             TimingLineEnds{end1, {end1.latitude + 0.0019, end1.longitude}},    // 211 m
             TimingLineEnds{end1, {end1.latitude - 9.0, end1.longitude}},       // 1000 km
             TimingLineEnds{{-90.0, 0.0}, {90.0, 0.0}},                         // pole to pole
         }) {
        JournalRecord record = line;
        record.line = impossible;
        damages.push_back(FormatJournalRecord(record));
    }
    for (const std::string& damaged : damages) {
        ASSERT_TRUE(ParseJournal(header + FormatJournalRecord(press) + damaged, session));
        EXPECT_TRUE(session.lastRecordCut) << damaged;
        EXPECT_FALSE(ParseJournal(header + FormatJournalRecord(press) + damaged + FormatJournalRecord(crossing), session))
            << damaged;
    }
}

std::vector<GpsSettingProblem> ProblemsOf(const std::map<std::string, std::string>& keys, GpsSettings& settings) {
    std::vector<GpsSettingProblem> problems;
    settings = ReadGpsSettings(
        [&](const char* key) {
            const auto found = keys.find(key);
            return found == keys.end() ? std::string() : found->second;
        },
        problems);
    return problems;
}

TEST(GpsSettingsTest, ReadsEveryKeyWithinItsRange) {
    GpsSettings settings;
    EXPECT_TRUE(ProblemsOf({{"port", "com256"},
                            {"baud", "115200"},
                            {"line", "50.3356, 6.9475,50.3361,6.9479"},
                            {"take", "0"},
                            {"fuelcrossings", "3"},
                            {"guard", "600"},
                            {"setup", "1"}},
                           settings)
                    .empty());
    EXPECT_EQ(settings.port, 256);
    EXPECT_EQ(settings.baud, 115200);
    ASSERT_TRUE(settings.line);
    EXPECT_EQ(settings.line->end2.longitude, 6.9479);
    EXPECT_FALSE(settings.take);
    EXPECT_EQ(settings.fuelCrossings, 3);
    EXPECT_EQ(settings.guardSeconds, 600);
    EXPECT_TRUE(settings.setup);

    // Absent keys: the defaults; no port: off, and nothing else read.
    EXPECT_TRUE(ProblemsOf({{"port", "COM3"}}, settings).empty());
    EXPECT_EQ(settings.baud, 9600);
    EXPECT_FALSE(settings.line);
    EXPECT_TRUE(settings.take);
    EXPECT_EQ(settings.fuelCrossings, 1);
    EXPECT_EQ(settings.guardSeconds, 30);
    EXPECT_FALSE(settings.setup);
    EXPECT_TRUE(ProblemsOf({{"baud", "x"}}, settings).empty());
    EXPECT_FALSE(settings.On());
}

TEST(GpsSettingsTest, ALineOf1To200MetresIsTaken) {
    for (const char* line : {"50.3356,6.9475,50.33561,6.9475", "50.3356,6.9475,50.3373,6.9475"}) {
        GpsSettings settings;
        EXPECT_TRUE(ProblemsOf({{"port", "COM3"}, {"line", line}}, settings).empty()) << line;
        EXPECT_TRUE(settings.line) << line;
    }
}

// A wrong value is reported with key and value, and the feature falls back.
TEST(GpsSettingsTest, AWrongValueIsReportedAndFallsBack) {
    const struct {
        const char* key;
        const char* value;
        const char* instead;
    } cases[] = {
        {"port", "COM0", "GPS bleibt aus."},
        {"port", "COM257", "GPS bleibt aus."},
        {"port", "LPT1", "GPS bleibt aus."},
        {"baud", "1199", "Es gilt 9600."},
        {"baud", "921601", "Es gilt 9600."},
        {"baud", "9600x", "Es gilt 9600."},
        {"take", "2", "Es gilt 1."},
        {"fuelcrossings", "4", "Es gilt 1."},
        {"fuelcrossings", "-1", "Es gilt 1."},
        {"guard", "1", "Es gilt 30."},
        {"guard", "601", "Es gilt 30."},
        {"setup", "2", "Erlaubt sind 0 und 1. Es gilt 0."},
        {"setup", "ja", "Es gilt 0."},
        {"line", "50.3,6.9,50.3", "Linie."},
        {"line", "50,3356;6,9475;50,3361;6,9479", "Linie."},
        {"line", "91,6.9,50.3,6.9", "Linie."},
        {"line", "50.3356,6.9475,50.3356,6.9475", "Die Linie ist 0,0 m lang, erlaubt sind 1 bis 200 m."},  // one point twice
        {"line", "50.3356,6.9475,50.3356,6.94751", "Die Linie ist 0,7 m lang"},
        {"line", "50.3356,6.9475,50.3356,6.9505", "Die Linie ist 213,"},
        {"line", "-90,6.9475,90,6.9475", "erlaubt sind 1 bis 200 m. Der erste Tastendruck"},  // pole to pole
        {"line", "nan,6.9475,50.3356,6.9475", "Erwartet: Breite1"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> keys{{"port", "COM3"}};
        keys[c.key] = c.value;
        GpsSettings settings;
        const std::vector<GpsSettingProblem> problems = ProblemsOf(keys, settings);
        ASSERT_EQ(problems.size(), 1u) << c.key << "=" << c.value;
        EXPECT_EQ(problems[0].key, c.key);
        EXPECT_EQ(problems[0].value, c.value);
        EXPECT_NE(problems[0].instead.find(c.instead), std::string::npos) << problems[0].instead;
        const GpsSettings defaults;
        EXPECT_EQ(settings.On(), std::string(c.key) != "port");
        EXPECT_EQ(settings.baud, defaults.baud);
        EXPECT_EQ(settings.take, defaults.take);
        EXPECT_EQ(settings.fuelCrossings, defaults.fuelCrossings);
        EXPECT_EQ(settings.guardSeconds, defaults.guardSeconds);
        EXPECT_EQ(settings.setup, defaults.setup);
        EXPECT_FALSE(settings.line);
    }
}

// Every wrong key is named at once, a wrong port too: the crew mends them all
// in one go instead of meeting the next at the next start.
TEST(GpsSettingsTest, EveryWrongKeyIsReportedAlongsideAWrongPort) {
    const struct {
        const char* what;
        std::map<std::string, std::string> keys;
        std::vector<std::string> wrong;  // in the order reported
        bool on;
    } cases[] = {
        {"wrong port and three more",
         {{"port", "COM0"}, {"baud", "x"}, {"guard", "1"}, {"line", "50.3,6.9"}, {"take", "0"}},
         {"port", "baud", "guard", "line"},
         false},
        {"right port, every other key wrong",
         {{"port", "COM3"}, {"baud", "1"}, {"take", "2"}, {"fuelcrossings", "9"}, {"guard", "0"}, {"setup", "5"},
          {"line", "x"}},
         {"baud", "take", "fuelcrossings", "guard", "setup", "line"},
         true},
        {"wrong port alone", {{"port", "COM"}}, {"port"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GpsSettings settings;
        std::vector<std::string> reported;
        for (const GpsSettingProblem& problem : ProblemsOf(c.keys, settings)) reported.push_back(problem.key);
        EXPECT_EQ(reported, c.wrong);
        EXPECT_EQ(settings.On(), c.on);
        EXPECT_FALSE(settings.line);
    }
}

// The box's text names file and section with each key, as the editor shows them.
TEST(GpsSettingsTest, TheBoxNamesFileSectionKeyAndValueOfEach) {
    const struct {
        const char* what;
        std::vector<GpsSettingProblem> problems;
        std::string text;
    } cases[] = {
        {"one",
         {{"guard", "1", "Erlaubt sind 2 bis 600 Sekunden. Es gilt 30."}},
         "Ung\xFCltiger INI-Eintrag:\n\nstopwatch.ini, [gps] guard=1\nErlaubt sind 2 bis 600 Sekunden. Es gilt 30."},
        {"two",
         {{"port", "COM0", "GPS bleibt aus."}, {"baud", "x", "Es gilt 9600."}},
         "Ung\xFCltige INI-Eintr\xE4ge:\n\nstopwatch.ini, [gps] port=COM0\nGPS bleibt aus.\n\n"
         "stopwatch.ini, [gps] baud=x\nEs gilt 9600."},
    };
    for (const auto& c : cases) EXPECT_EQ(GpsSettingProblemsText(c.problems, "stopwatch.ini"), c.text) << c.what;
}

// One box at start-up, captioned with the file, for all wrong keys.
TEST(GpsSettingsTest, TheStopwatchShowsOneBoxAtStartUp) {
    const struct {
        const char* gps;
        std::vector<std::string> named;
        bool on;
    } cases[] = {
        {"port=COM9\r\nguard=1", {"[gps] guard=1"}, true},
        {"port=COM0\r\nguard=1\r\nsetup=2", {"[gps] port=COM0", "[gps] guard=1", "[gps] setup=2"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gps);
        Trial trial(kQuietSettings + "\r\n\r\n[gps]\r\n" + c.gps);
        ASSERT_EQ(trial.platform.Messages().size(), 1u);
        EXPECT_EQ(trial.platform.Messages()[0].caption, "stopwatch.ini");
        for (const std::string& named : c.named)
            EXPECT_NE(trial.platform.Messages()[0].text.find("stopwatch.ini, " + named + "\n"), std::string::npos)
                << trial.platform.Messages()[0].text;
        EXPECT_EQ(trial.dlg.IsGpsOn(), c.on);
    }
    Trial without(kQuietSettings);
    EXPECT_TRUE(without.platform.Messages().empty());
    EXPECT_FALSE(without.dlg.IsGpsOn());
}

}  // namespace
}  // namespace lapwatch::test
