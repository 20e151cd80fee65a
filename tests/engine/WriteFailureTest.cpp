// Every file a session writes may fail at any of its calls, as on a disk that
// fills up and stays full: the trial is timed exactly as without the failure,
// and the window says what is not written.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gps/GpsSettings.h"
#include "journal/PrognoseTrace.h"
#include "journal/SessionJournal.h"
#include "log/GpsLog.h"
#include "log/SessionLog.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "tests/support/GpsTrial.h"

namespace lapwatch::test {
namespace {

// Where the failures begin: the session's first press (which sets the line,
// so the settings are written), a set lap's trace, a confirmation lap, the
// crossing that completes the trial, the program closed while a set lap
// runs, and its next start, which resumes the session and its trace.
enum class Point { SessionStart, SetLap, MidLap, SessionEnd, ProgramClose, Resume };

const char kLogWriteFailed[] = "Logdatei kann nicht geschrieben werden: Sitzung wird nicht mehr aufgezeichnet!";
const char kSettingsNotSaved[] = "Die Einstellungen konnten nicht in \"stopwatch.ini\" gespeichert werden.";

constexpr int64_t kDowntimeMs = 20000;

double PointMs(Point point) {
    switch (point) {
    case Point::SessionStart: return Crossing(0) + 300;
    case Point::SetLap: return Crossing(1) + 100000;
    case Point::MidLap: return Crossing(3) + 100000;
    case Point::SessionEnd: return Crossing(12) - 5000;
    case Point::ProgramClose:
    case Point::Resume: return Crossing(1) + 100500;
    }
    return 0;
}

bool ClosesTheProgram(Point point) { return point == Point::ProgramClose || point == Point::Resume; }

struct Fault {
    const char* file;
    FileCall call;
};

// What the trial showed, and what the crew was told from the failure on.
struct Outcome {
    std::vector<std::string> segments;
    int curLap = -1;
    std::vector<std::string> said;
    int failedCalls = 0;
};

// A GPS trial with logging on and no line yet: the first press sets it.
class TrialRun {
public:
    TrialRun(Point point, const std::optional<Fault>& fault) : m_fault(fault) {
        WriteFile(kSettingsFileName, GpsSettingsText("", SettingsWith({{"logging", "1"}}, kQuietSettings)));
        Start(0);
        FeedUntil(Crossing(0));
        if (point == Point::SessionStart) Fail();
        m_stopwatch->dlg.OnBnClickedStart();
        FeedUntil(PointMs(point));
        if (point != Point::SessionStart && point != Point::Resume) Fail();
        if (ClosesTheProgram(point)) {
            CloseProgram();
            Start(static_cast<int64_t>(PointMs(point)) + kDowntimeMs, point == Point::Resume);
        }
        FeedUntil(Crossing(12) + 2000);
        Note();
    }

    Outcome outcome;

private:
    // The program started at this instant of the drive, as on a computer that ran on.
    void Start(int64_t atMs, bool failing = false) {
        m_stopwatch.emplace(static_cast<uint32_t>(atMs));
        m_stopwatch->platform.SetWallClock(kSimulatedWallClockStartMs + atMs);
        m_feed.emplace(atMs);
        if (failing) Fail();
        m_stopwatch->StartUp();
    }
    void FeedUntil(double ms) { m_feed->Until(*m_stopwatch, ms); }
    void Fail() {
        if (!m_fault) return;
        m_stopwatch->platform.FailFileCall(m_fault->file, m_fault->call, 1, true);
        m_captionsBefore = m_stopwatch->platform.WindowWarnings().size();
        m_messagesBefore = m_stopwatch->platform.Messages().size();
    }
    // As the window closes: the settings, then the question, then the program ends.
    void CloseProgram() {
        m_stopwatch->dlg.SaveSettings();
        ASSERT_TRUE(m_stopwatch->dlg.ConfirmExit());
        Note();
        m_stopwatch.reset();
        m_captionsBefore = m_messagesBefore = 0;
    }
    void Note() {
        const SimulatedPlatform& platform = m_stopwatch->platform;
        const std::vector<std::string>& captions = platform.WindowWarnings();
        outcome.said.insert(outcome.said.end(), captions.begin() + static_cast<long>(m_captionsBefore), captions.end());
        for (size_t i = m_messagesBefore; i < platform.Messages().size(); ++i)
            outcome.said.push_back(platform.Messages()[i].text);
        outcome.failedCalls += platform.FailedFileCalls();
        outcome.segments.clear();
        for (Readout readout : kSegmentReadouts) outcome.segments.push_back(m_stopwatch->platform.Shown().Text(readout));
        outcome.curLap = m_stopwatch->dlg.GetTrial().m_nCurLap;
        m_captionsBefore = captions.size();
        m_messagesBefore = platform.Messages().size();
    }

    ScopedWorkingDirectory m_directory;
    std::optional<SimulatedStopwatch> m_stopwatch;
    std::optional<DriveFeed> m_feed;
    std::optional<Fault> m_fault;
    size_t m_captionsBefore = 0;
    size_t m_messagesBefore = 0;
};

// The same trial without a failure: one that runs through, and one that the
// program's close interrupts.
const Outcome& Undisturbed(Point point) {
    static const Outcome through = TrialRun(Point::MidLap, std::nullopt).outcome;
    static const Outcome resumed = TrialRun(Point::ProgramClose, std::nullopt).outcome;
    return ClosesTheProgram(point) ? resumed : through;
}

bool Says(const Outcome& outcome, const std::string& warning) {
    for (const std::string& text : outcome.said)
        if (text.find(warning) != std::string::npos) return true;
    return false;
}

struct FailureCase {
    Point point;
    Fault fault;
    const char* said;  // nothing where nothing is lost
};

// Each writer's calls at each point where it makes them. The journal and the
// trace have written every byte through before they close; the journal that
// ends with its session is removed, whether its last line could be written or
// not; a trace that fails as the program closes is not there to resume, as a
// trace that is missing. What the closing window says, no one reads, but it
// does no harm.
const FailureCase kFailureCases[] = {
    {Point::SessionStart, {kLogFileName, FileCall::Open}, kLogNotOpenedWarning},
    {Point::SessionStart, {kLogFileName, FileCall::Write}, kLogWriteFailed},
    {Point::SessionStart, {kLogFileName, FileCall::Flush}, kLogWriteFailed},
    {Point::SessionStart, {kJournalFileName, FileCall::Open}, kJournalNotWrittenWarning},
    {Point::SessionStart, {kJournalFileName, FileCall::Write}, kJournalNotWrittenWarning},
    {Point::SessionStart, {kJournalFileName, FileCall::Flush}, kJournalNotWrittenWarning},
    {Point::SessionStart, {kTraceFileName, FileCall::Open}, kTraceNotWrittenWarning},
    {Point::SessionStart, {kTraceFileName, FileCall::Write}, kTraceNotWrittenWarning},
    {Point::SessionStart, {kTraceFileName, FileCall::Flush}, kTraceNotWrittenWarning},
    {Point::SessionStart, {kGpsLogFileName, FileCall::Open}, kGpsLogNotWrittenWarning},
    {Point::SessionStart, {kSettingsFileName, FileCall::Open}, kLineNotSavedWarning},
    {Point::SessionStart, {kSettingsFileName, FileCall::Write}, kLineNotSavedWarning},
    {Point::SessionStart, {kSettingsFileName, FileCall::Flush}, kLineNotSavedWarning},
    {Point::SessionStart, {kSettingsFileName, FileCall::Close}, kLineNotSavedWarning},
    {Point::SetLap, {kTraceFileName, FileCall::Write}, kTraceNotWrittenWarning},
    {Point::SetLap, {kTraceFileName, FileCall::Flush}, kTraceNotWrittenWarning},
    {Point::SetLap, {kGpsLogFileName, FileCall::Write}, kGpsLogNotWrittenWarning},
    {Point::SetLap, {kGpsLogFileName, FileCall::Flush}, kGpsLogNotWrittenWarning},
    {Point::MidLap, {kLogFileName, FileCall::Write}, kLogWriteFailed},
    {Point::MidLap, {kLogFileName, FileCall::Flush}, kLogWriteFailed},
    {Point::MidLap, {kJournalFileName, FileCall::Write}, kJournalNotWrittenWarning},
    {Point::MidLap, {kJournalFileName, FileCall::Flush}, kJournalNotWrittenWarning},
    {Point::MidLap, {kTraceFileName, FileCall::Write}, kTraceNotWrittenWarning},
    {Point::MidLap, {kTraceFileName, FileCall::Flush}, kTraceNotWrittenWarning},
    {Point::MidLap, {kGpsLogFileName, FileCall::Write}, kGpsLogNotWrittenWarning},
    {Point::MidLap, {kGpsLogFileName, FileCall::Flush}, kGpsLogNotWrittenWarning},
    {Point::SessionEnd, {kLogFileName, FileCall::Write}, kLogWriteFailed},
    {Point::SessionEnd, {kLogFileName, FileCall::Flush}, kLogWriteFailed},
    {Point::SessionEnd, {kLogFileName, FileCall::Close}, kLogWriteFailed},
    {Point::SessionEnd, {kJournalFileName, FileCall::Write}, nullptr},
    {Point::SessionEnd, {kJournalFileName, FileCall::Flush}, nullptr},
    {Point::SessionEnd, {kJournalFileName, FileCall::Close}, nullptr},
    {Point::SessionEnd, {kTraceFileName, FileCall::Close}, nullptr},
    {Point::SessionEnd, {kGpsLogFileName, FileCall::Write}, kGpsLogNotWrittenWarning},
    {Point::SessionEnd, {kGpsLogFileName, FileCall::Flush}, kGpsLogNotWrittenWarning},
    {Point::SessionEnd, {kGpsLogFileName, FileCall::Close}, kGpsLogNotWrittenWarning},
    {Point::ProgramClose, {kLogFileName, FileCall::Close}, kLogWriteFailed},
    {Point::ProgramClose, {kJournalFileName, FileCall::Close}, nullptr},
    {Point::ProgramClose, {kTraceFileName, FileCall::Write}, nullptr},
    {Point::ProgramClose, {kTraceFileName, FileCall::Flush}, nullptr},
    {Point::ProgramClose, {kTraceFileName, FileCall::Close}, nullptr},
    {Point::ProgramClose, {kGpsLogFileName, FileCall::Write}, kGpsLogNotWrittenWarning},
    {Point::ProgramClose, {kGpsLogFileName, FileCall::Flush}, kGpsLogNotWrittenWarning},
    {Point::ProgramClose, {kGpsLogFileName, FileCall::Close}, kGpsLogNotWrittenWarning},
    {Point::ProgramClose, {kSettingsFileName, FileCall::Open}, kSettingsNotSaved},
    {Point::ProgramClose, {kSettingsFileName, FileCall::Write}, kSettingsNotSaved},
    {Point::ProgramClose, {kSettingsFileName, FileCall::Flush}, kSettingsNotSaved},
    {Point::ProgramClose, {kSettingsFileName, FileCall::Close}, kSettingsNotSaved},
    {Point::Resume, {kLogFileName, FileCall::Open}, kLogNotOpenedWarning},
    {Point::Resume, {kJournalFileName, FileCall::Open}, kJournalNotWrittenWarning},
    {Point::Resume, {kJournalFileName, FileCall::Write}, kJournalNotWrittenWarning},
    {Point::Resume, {kJournalFileName, FileCall::Flush}, kJournalNotWrittenWarning},
    {Point::Resume, {kTraceFileName, FileCall::Open}, kTraceNotWrittenWarning},
    {Point::Resume, {kTraceFileName, FileCall::Write}, kTraceNotWrittenWarning},
    {Point::Resume, {kTraceFileName, FileCall::Flush}, kTraceNotWrittenWarning},
    {Point::Resume, {kGpsLogFileName, FileCall::Open}, kGpsLogNotWrittenWarning},
};

const char* const kPointNames[] = {"session start", "set lap", "mid-lap", "session end", "program close", "resume"};
const char* const kCallNames[] = {"open", "write", "flush", "close"};

TEST(WriteFailureTest, EveryWriterFailingAtEachCallLeavesTheTimingAsItWasAndSaysWhatIsNotWritten) {
    for (const FailureCase& c : kFailureCases) {
        SCOPED_TRACE(std::string(c.fault.file) + " " + kCallNames[static_cast<int>(c.fault.call)] + " from the " +
                     kPointNames[static_cast<int>(c.point)]);
        const Outcome failed = TrialRun(c.point, c.fault).outcome;
        const Outcome& undisturbed = Undisturbed(c.point);
        EXPECT_GT(failed.failedCalls, 0) << "the call was made";
        EXPECT_EQ(failed.segments, undisturbed.segments);
        EXPECT_EQ(failed.curLap, 0) << "the trial completed";
        if (c.said) {
            EXPECT_TRUE(Says(failed, c.said)) << "not said: " << c.said;
        }
        for (const char* warning : {kJournalNotWrittenWarning, kTraceNotWrittenWarning, kGpsLogNotWrittenWarning,
                                    kLineNotSavedWarning, kLogNotOpenedWarning, kLogWriteFailed}) {
            if (!c.said || warning != std::string(c.said)) {
                EXPECT_FALSE(Says(failed, warning)) << "said, though not lost: " << warning;
            }
        }
    }
}

// A line the file could not take when the press set it is written with the
// other settings as the program closes, once the disk takes it again.
TEST(WriteFailureTest, ALineNotSavedIsSaidUntilTheCloseWritesIt) {
    GpsTrial trial("", SettingsWith({{"logging", "1"}}, kQuietSettings));
    trial.platform.FailFileCall(kSettingsFileName, FileCall::Write);
    trial.PressAt(Crossing(0));
    trial.FeedUntil(Crossing(0) + 6000);
    EXPECT_EQ(trial.platform.WindowWarning(), std::string("GPS 10 Hz \x96 ") + kLineNotSavedWarning);
    EXPECT_EQ(ReadIniValue(kSettingsFileName, kGpsSection, "line", ""), "");
    trial.dlg.SaveSettings();
    EXPECT_EQ(trial.platform.WindowWarning(), "GPS 10 Hz");
    EXPECT_EQ(ReadIniValue(kSettingsFileName, kGpsSection, "line", ""), LineText(*trial.dlg.GpsSettingsInUse().line));
    EXPECT_TRUE(trial.platform.Messages().empty());
}

// The default settings a start writes where there are none: a file cut short
// ("keylock_time=1") would set what no one chose, so none is left, and the
// next start writes it whole.
TEST(WriteFailureTest, DefaultSettingsThatCannotBeWrittenWholeAreNotLeft) {
    for (const FileCall call : {FileCall::Open, FileCall::Write, FileCall::Flush, FileCall::Close}) {
        SCOPED_TRACE(kCallNames[static_cast<int>(call)]);
        ScopedWorkingDirectory directory;
        {
            SimulatedStopwatch failing;
            failing.platform.FailFileCall(kSettingsFileName, call);
            failing.StartUp();
            EXPECT_EQ(failing.platform.FailedFileCalls(), 1);
        }
        if (FileExists(kSettingsFileName)) {
            EXPECT_EQ(ReadFile(kSettingsFileName), kDefaultSettings);
        }
        SimulatedStopwatch next;
        next.StartUp();
        EXPECT_EQ(ReadFile(kSettingsFileName), kDefaultSettings);
    }
}

}  // namespace
}  // namespace lapwatch::test
