// The set-time laps' traces survive a crash: a session killed mid-1A and
// resumed shows the Prognose again from its next fix, as the session that
// was never interrupted shows it there.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "journal/PrognoseTrace.h"
#include "journal/SessionJournal.h"
#include "prognose/Prognose.h"
#include "tests/support/GpsTrial.h"

namespace lapwatch::test {
namespace {

const double kKilledAtMs = Crossing(2) + 200000.0;  // 1A, 200 s in
constexpr int64_t kDowntimeMs = 30000;
const double kResumedAtMs = kKilledAtMs + kDowntimeMs;

std::string Settings() { return GpsSettingsText("\r\nline=" + TheDrive().LineSetting()); }

// Press at the line, then the crossings take set lap 1 and start 1A; killed
// there, after the disk took what the program wrote until then.
void RunUntilKilled() {
    WriteFile("stopwatch.ini", Settings());
    SimulatedStopwatch killed;
    killed.StartUp();
    DriveFeed feed;
    feed.Until(killed, Crossing(0) + 200);
    killed.dlg.OnBnClickedStart();
    feed.Until(killed, kKilledAtMs);
    ASSERT_EQ(killed.dlg.GetTrial().m_nCurLap, 3);
    killed.platform.FreezeDiskAfterWrites(0);
}

// The program started again after the downtime, the resume answered as given.
class Restarted {
public:
    explicit Restarted(int answer = kIdYes)
        : stopwatch(static_cast<uint32_t>(kResumedAtMs)), feed(static_cast<int64_t>(kResumedAtMs)) {
        stopwatch.platform.SetWallClock(kSimulatedWallClockStartMs + static_cast<int64_t>(kResumedAtMs));
        stopwatch.platform.QueueAnswer(answer);
        stopwatch.StartUp();
    }
    void FeedUntil(double ms) { feed.Until(stopwatch, ms); }
    std::optional<double> Delta() const { return stopwatch.dlg.GetPrognose()->Delta(); }

    SimulatedStopwatch stopwatch;
    DriveFeed feed;
};

// The same drive, never interrupted, up to the instant.
std::optional<double> UninterruptedDeltaAt(double ms) {
    GpsTrial trial("\r\nline=" + TheDrive().LineSetting());
    trial.PressAt(Crossing(0) + 200);
    trial.FeedUntil(ms);
    return trial.dlg.GetPrognose()->Delta();
}

TEST(PrognoseTraceTest, AResumedSessionShowsTheDeltaAgainFromItsNextFix) {
    ScopedWorkingDirectory directory;
    RunUntilKilled();
    Restarted restarted;
    ASSERT_EQ(restarted.stopwatch.dlg.GetTrial().m_nCurLap, 3);
    for (double after : {300.0, 5000.0}) {
        restarted.FeedUntil(kResumedAtMs + after);
        const std::optional<double> resumed = restarted.Delta();
        const std::optional<double> uninterrupted = UninterruptedDeltaAt(kResumedAtMs + after);
        ASSERT_TRUE(resumed) << after << " ms after the restart";
        ASSERT_TRUE(uninterrupted);
        EXPECT_NEAR(*resumed, *uninterrupted, 0.003) << after << " ms after the restart";
    }
    EXPECT_TRUE(restarted.stopwatch.dlg.TakePrognoseWindowOpening()) << "the window comes back by itself";
}

struct DamageCase {
    const char* what;
    std::function<std::string(const std::string&)> damage;
    bool restored;
};

const DamageCase kDamageCases[] = {
    {"a last line cut by the crash", [](const std::string& t) { return t + "fix 17975"; }, true},
    {"a last line garbled", [](const std::string& t) { return t + "fix x y\n"; }, true},
    {"missing", [](const std::string&) { return std::string(); }, false},
    {"of another session",
     [](const std::string& t) {
         std::string other = t;
         other[other.find("session=") + 8] ^= 1;
         return other;
     },
     false},
    {"a broken line amid the fixes",
     [](const std::string& t) {
         std::string broken = t;
         broken.insert(broken.find("\nfix ", broken.size() / 2) + 1, "fix 1 2\n");
         return broken;
     },
     false},
    {"a lap of no segment",
     [](const std::string& t) {
         std::string broken = t;
         broken.replace(broken.find("lap 2 "), 6, "lap 12 ");
         return broken;
     },
     false},
};

// A trace that is not this session's, or broken before its last line, is not
// read: the resumed session goes on without a Prognose until its next set lap,
// with a trace file of its own.
TEST(PrognoseTraceTest, ABrokenOrForeignTraceIsIgnored) {
    for (const DamageCase& c : kDamageCases) {
        ScopedWorkingDirectory directory;
        RunUntilKilled();
        const std::string trace = ReadFile(kTraceFileName);
        const std::string damaged = c.damage(trace);
        if (damaged.empty())
            std::remove(kTraceFileName);
        else
            WriteFile(kTraceFileName, damaged);
        Restarted restarted;
        restarted.FeedUntil(kResumedAtMs + 300);
        EXPECT_EQ(restarted.Delta().has_value(), c.restored) << c.what;
        const std::string header = trace.substr(0, trace.find('\n') + 1);
        EXPECT_EQ(ReadFile(kTraceFileName).substr(0, header.size()), header) << c.what;
        if (c.restored) {
            // Compared whole without printing: the trace has thousands of lines.
            EXPECT_TRUE(ReadFile(kTraceFileName) == trace) << c.what << ": written whole again";
        }
    }
}

// A trace of a set lap begun, with room after its fixes for the lines of a case.
constexpr int64_t kTraceSessionUtcMs = 1797500520000;
const std::string kTraceStart =
    "lapwatch-trace 1 session=1797500520000\n"
    "lap 1 1797500520412\n"
    "lap 2 1797500595037.25\n"
    "fix 1797500595100 50.3356 6.9475 41.2 271.5\n";
const std::string kTraceEnd =
    "fix 1797500599900 50.3357 6.9481 41.3 271.6\n"
    "fix 1797500600000 50.33571 6.94815 41.3 271.7\n";

bool RestoreOnce() {
    SimulatedPlatform platform;
    PrognoseTraceFile trace(platform);
    Prognose prognose;
    return trace.Restore(kTraceSessionUtcMs, prognose);
}

// Read, and what the restore wrote back read again (a second crash).
bool RestoresText(const std::string& text) {
    ScopedWorkingDirectory directory;
    WriteFile(kTraceFileName, text);
    if (!RestoreOnce()) return false;
    EXPECT_TRUE(RestoreOnce()) << "the trace written back by the restore";
    return true;
}

bool Restores(const std::string& lines) { return RestoresText(kTraceStart + lines + kTraceEnd); }

// What the session writes is read back: a correction goes back to an earlier
// start, an hour's restart writes the last fix again before its line, and the
// fix before a set lap's line may be old.
TEST(PrognoseTraceTest, ReadsWhatTheSessionWrites) {
    const struct {
        const char* what;
        const char* lines;
    } cases[] = {
        {"nothing more", ""},
        {"a fix without speed and course", "fix 1797500595200 50.33561 6.9476 - -\n"},
        {"at the limits", "fix 1797500595200 -90 -180 0 0\nfix 1797500595300 90 180 1000 359.99\n"},
        {"a correction", "lap 3 1797500596000\nlap 2 1797500595037.25\n"},
        {"an hour's restart", "fix 1797500595100 50.3356 6.9475 41.2 271.5\nlap 2 1797500599000\n"},
        {"an old fix before a lap's line", "lap 3 1797500598000\nfix 1797500595150 50.3356 6.9475 41 271\nlap 7 1797500599000\n"},
        {"an old fix before a set lap's line begun again", "lap 7 1797500598000\nfix 1797500595150 50.3356 6.9475 41 271\nlap 7 1797500598000\n"},
        {"a fix a little before its lap's start", "lap 3 1797500597000\nfix 1797500596500 50.3356 6.9475 41 271\n"},
    };
    for (const auto& c : cases) EXPECT_TRUE(Restores(c.lines)) << c.what;
}

// A line that cannot be makes the trace unreadable, as a broken one does.
TEST(PrognoseTraceTest, RefusesWhatCannotBe) {
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string lines;
    } cases[] = {
        {"a time not a number", "fix nan 50.3356 6.9475 41 271\n"},
        {"a number cut by a NUL byte", "fix 1797500595150 50.3356 6.9475 41\0\0" "5 271\n"s},
        {"a time with a fraction", "fix 1797500595150.5 50.3356 6.9475 41 271\n"},
        {"a time with an exponent", "fix 1.7975005951e12 50.3356 6.9475 41 271\n"},
        {"a time beyond any trial (one digit inserted)", "fix 17975005951500 50.3356 6.9475 41 271\n"},
        {"a time that fits no integer", "fix 99999999999999999999 50.3356 6.9475 41 271\n"},
        {"a latitude not a number", "fix 1797500595150 nan 6.9475 41 271\n"},
        {"a latitude infinite", "fix 1797500595150 inf 6.9475 41 271\n"},
        {"a latitude beyond the pole", "fix 1797500595150 90.5 6.9475 41 271\n"},
        {"a longitude beyond the date line", "fix 1797500595150 50.3356 -180.5 41 271\n"},
        {"a longitude overflowing", "fix 1797500595150 50.3356 1e400 41 271\n"},
        {"a speed backwards", "fix 1797500595150 50.3356 6.9475 -1 271\n"},
        {"a speed no car has", "fix 1797500595150 50.3356 6.9475 1e300 271\n"},
        {"a speed infinite", "fix 1797500595150 50.3356 6.9475 inf 271\n"},
        {"a course of a full turn", "fix 1797500595150 50.3356 6.9475 41 360\n"},
        {"a course below north", "fix 1797500595150 50.3356 6.9475 41 -0.5\n"},
        {"a course not a number", "fix 1797500595150 50.3356 6.9475 41 nan\n"},
        {"a fix going back", "fix 1797500595050 50.3356 6.9475 41 271\n"},
        {"a fix before its lap's start", "lap 3 1797500599000\nfix 1797500596000 50.3356 6.9475 41 271\n"},
        {"a lap starting before the lap it follows", "lap 3 1797500590000\n"},
        {"a lap start not a number", "lap 3 nan\n"},
        {"a lap start infinite", "lap 3 inf\n"},
        {"a lap start beyond any trial", "lap 3 17975005960000\n"},
        {"a lap of no segment", "lap 12 1797500596000\n"},
        {"a lap of a negative segment", "lap -1 1797500596000\n"},
        {"a lap of a fractional segment", "lap 2.5 1797500596000\n"},
        {"a lap's segment with an exponent", "lap 3e0 1797500596000\n"},
    };
    for (const auto& c : cases) EXPECT_FALSE(Restores(c.lines)) << c.what;
}

// The file written again by a restore of the text; nothing when it is refused.
std::optional<std::string> RestoredFile(const std::string& text) {
    ScopedWorkingDirectory directory;
    WriteFile(kTraceFileName, text);
    if (!RestoreOnce()) return std::nullopt;
    return ReadFile(kTraceFileName);
}

// A last line that cannot be is dropped as one a crash cut off: no line comes
// after it to refuse it by its order, so its values alone must. The restore
// writes back what it would without the line.
TEST(PrognoseTraceTest, DropsALastLineThatCannotBe) {
    const struct {
        const char* what;
        const char* line;
    } cases[] = {
        {"a time beyond any trial (one digit inserted)", "fix 17975006001000 50.3356 6.9475 41 271\n"},
        {"a lap start beyond any trial (one digit inserted)", "lap 3 17975006001000\n"},
        {"a lap start not a number", "lap 3 nan\n"},
        {"a latitude beyond the pole", "fix 1797500600100 90.5 6.9475 41 271\n"},
        {"a speed infinite", "fix 1797500600100 50.3356 6.9475 inf 271\n"},
    };
    const std::optional<std::string> clean = RestoredFile(kTraceStart + kTraceEnd);
    ASSERT_TRUE(clean.has_value());
    for (const auto& c : cases) EXPECT_EQ(RestoredFile(kTraceStart + kTraceEnd + c.line), clean) << c.what;
}

TEST(PrognoseTraceTest, RefusesAFixBeforeAnyLap) {
    EXPECT_FALSE(RestoresText("lapwatch-trace 1 session=1797500520000\n"
                              "fix 1797500595100 50.3356 6.9475 41.2 271.5\n"
                              "lap 1 1797500595200\n"));
}

TEST(PrognoseTraceTest, IsSetAsideWithTheJournalAndRemovedWithIt) {
    ScopedWorkingDirectory directory;
    RunUntilKilled();
    const std::string trace = ReadFile(kTraceFileName);
    {
        Restarted declined(kIdNo);
        EXPECT_FALSE(FileExists(kTraceFileName));
        EXPECT_EQ(ReadFile(SetAsideName(1) + ".trace"), trace);
    }
    RunUntilKilled();
    Restarted resumed;
    resumed.FeedUntil(kResumedAtMs + 1000);
    EXPECT_TRUE(FileExists(kTraceFileName));
    resumed.stopwatch.platform.QueueAnswer(kIdYes);
    resumed.stopwatch.dlg.OnBnClickedStop();
    EXPECT_FALSE(FileExists(kJournalFileName));
    EXPECT_FALSE(FileExists(kTraceFileName));
}

}  // namespace
}  // namespace lapwatch::test
