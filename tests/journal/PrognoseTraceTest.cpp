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
    ASSERT_EQ(killed.dlg.m_nCurLap, 3);
    killed.platform.FreezeDiskAfterWrites(0);
}

// The program started again after the downtime, the resume answered as given.
class Restarted {
public:
    explicit Restarted(int answer = kIdYes)
        : stopwatch(kLargePrintLayout, static_cast<uint32_t>(kResumedAtMs)), feed(static_cast<int64_t>(kResumedAtMs)) {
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
    ASSERT_EQ(restarted.stopwatch.dlg.m_nCurLap, 3);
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
