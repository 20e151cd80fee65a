// A session interrupted anywhere (the process killed, the power gone) and
// resumed from its journal goes on exactly as if it had never stopped, with
// the downtime in the segment that was running.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/SegmentMembers.h"
#include "engine/StopwatchView.h"
#include "trial/Segments.h"
#include "journal/SessionJournal.h"
#include "log/SessionLog.h"
#include "replay/SimulatedStopwatch.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

// Every aid on, so that a rebuild must restore each of them: sound cues, key
// lock, countdown, seconds bar, hundredths and the log.
const char kAllAidsOn[] =
    "[init]\r\nsound_on=1\r\nlogging=1\r\nkeylock=1\r\nactivatecountdown=1\r\ncountdownmin=10\r\n"
    "countdownsec=30\r\nhundredth=1\r\nprogressbar=1\r\n\r\n[usercontrol]\r\nkeylock_time=1\r\n"
    "keylock_buffer_sec=10\r\nkeylock_pitlaps=20";

const LocalDateTime kFirstPressLocal{17, 12, 2026, 9, 42};
constexpr int64_t kDowntimeMs = 7000;

enum class Action { Press, Pause, Correct, KeyLockOff, Wait, TypeWaitingTime };

struct Step {
    int64_t afterMs;  // since the step before
    Action action;
};

// Key lock on throughout but for the fuel laps, so that they may be short: a
// session resumed after the key lock was switched off has it off.
const std::vector<Step> kPlainTrial = {
    {0, Action::Press},     {75000, Action::Press},  {70000, Action::Press},     {70500, Action::Press},
    {69800, Action::Press}, {70100, Action::Press},  {60000, Action::KeyLockOff}, {120000, Action::Press},
    {65000, Action::Press}, {65200, Action::Press},  {64900, Action::Press},     {65000, Action::Press},
    {62000, Action::Press},
};

// Lap 1A paused and released, closed, taken back and closed again.
const std::vector<Step> kTrialWithPauseAndCorrection = {
    {0, Action::Press},     {75000, Action::Press},  {70000, Action::Press},     {4000, Action::Pause},
    {3000, Action::Pause},  {63500, Action::Press},  {20000, Action::Correct},   {69000, Action::Press},
    {69800, Action::Press}, {70100, Action::Press},  {60000, Action::KeyLockOff}, {120000, Action::Press},
    {65000, Action::Press}, {65200, Action::Press},  {64900, Action::Press},     {65000, Action::Press},
    {62000, Action::Press},
};

// The plain trial with fuel laps of 65 minutes: the clock starts them again
// from zero after an hour, with a notice, and the program may be killed two
// minutes after that.
const std::vector<Step> kTrialWithAnHourLongSegment = [] {
    std::vector<Step> steps = kPlainTrial;
    const auto fuelLapsClose = std::find_if(steps.begin(), steps.end(),
                                            [](const Step& step) { return step.action == Action::KeyLockOff; }) + 1;
    fuelLapsClose->afterMs = 180000;
    steps.insert(fuelLapsClose, {3660000, Action::Wait});
    return steps;
}();

// The plain trial with a new waiting time typed while lap 1A counts down.
const std::vector<Step> kTrialWithAWaitingTimeTyped = [] {
    std::vector<Step> steps = kPlainTrial;
    steps[3].afterMs -= 20000;
    steps.insert(steps.begin() + 3, {20000, Action::TypeWaitingTime});
    return steps;
}();

void Perform(SimulatedStopwatch& stopwatch, Action action) {
    CRQZStopwatchDlg& dlg = stopwatch.dlg;
    switch (action) {
    case Action::Wait:
        return;
    case Action::Press:
        return dlg.OnBnClickedStart();
    case Action::Pause:
        return dlg.OnBnClickedPause();
    case Action::Correct:
        return dlg.OnBnClickedCorrection();
    case Action::KeyLockOff:
        return stopwatch.platform.SwitchOption(Option::KeyLock, 0);
    case Action::TypeWaitingTime:
        for (const char* minutes : {"1", "12"}) stopwatch.platform.TypeIntoField(WaitingField::Minutes, minutes);
        return stopwatch.platform.TypeIntoField(WaitingField::Seconds, "5");
    }
}

std::vector<int64_t> InstantsOf(const std::vector<Step>& steps) {
    std::vector<int64_t> instants;
    int64_t at = 0;
    for (const Step& step : steps) instants.push_back(at += step.afterMs);
    return instants;
}

// The read-outs and the segment counter, as one text that a failure prints.
std::string Snapshot(const CRQZStopwatchDlg& dlg) {
    std::string text = "m_nCurLap=" + std::to_string(dlg.GetTrial().m_nCurLap) + "\n";
    for (size_t i = 0; i < kReadoutCount; ++i) {
        const Readout readout = static_cast<Readout>(i);
        text += std::string(NameOf(readout)) + "=" + dlg.ReadoutOf(readout).str() + "\n";
    }
    return text;
}

// What a run shows and writes from the moment of the resume on.
struct Observed {
    std::vector<std::string> snapshots;  // before and after each step
    std::vector<std::string> sounds;     // "ms since the resume: file"
    std::vector<std::string> messages;
    std::string log;
    bool journalLeft = false;  // looked for in the run's own folder
};

void RunSteps(SimulatedStopwatch& stopwatch, const std::vector<Step>& steps, size_t from, size_t to,
              const std::vector<int64_t>& at, Observed* observed = nullptr) {
    for (size_t i = from; i < to; ++i) {
        stopwatch.platform.AdvanceTo(at[i]);
        if (observed) observed->snapshots.push_back(Snapshot(stopwatch.dlg));
        Perform(stopwatch, steps[i].action);
        if (observed) observed->snapshots.push_back(Snapshot(stopwatch.dlg));
    }
}

void Collect(const SimulatedPlatform& platform, int64_t resumedAtMs, size_t messagesBefore, Observed& observed) {
    for (const PlayedSound& sound : platform.Sounds())
        if (sound.atMs > resumedAtMs)
            observed.sounds.push_back(std::to_string(sound.atMs - resumedAtMs) + ": " + sound.file);
    for (size_t i = messagesBefore; i < platform.Messages().size(); ++i)
        observed.messages.push_back(platform.Messages()[i].caption + ": " + platform.Messages()[i].text);
    observed.log = ReadFile("RQZ_Logfile.txt");
    observed.journalLeft = FileExists(kJournalFileName);
}

void Start(SimulatedStopwatch& stopwatch) {
    stopwatch.platform.SetLocalTime(kFirstPressLocal);
    stopwatch.StartUp();
}

// The trial without a break, but with the downtime added after the given step.
Observed Uninterrupted(const std::vector<Step>& steps, size_t breakAfter, int64_t downtimeMs = kDowntimeMs,
                       const std::string& settings = kAllAidsOn) {
    ScopedWorkingDirectory directory;
    WriteFile("stopwatch.ini", settings);
    std::vector<int64_t> at = InstantsOf(steps);
    const int64_t resumedAt = at[breakAfter] + downtimeMs;
    for (size_t i = breakAfter + 1; i < at.size(); ++i) at[i] += downtimeMs;
    SimulatedStopwatch stopwatch;
    Start(stopwatch);
    RunSteps(stopwatch, steps, 0, breakAfter + 1, at);
    stopwatch.platform.AdvanceTo(resumedAt);
    const size_t messagesBefore = stopwatch.platform.Messages().size();
    Observed observed;
    RunSteps(stopwatch, steps, breakAfter + 1, steps.size(), at, &observed);
    Collect(stopwatch.platform, resumedAt, messagesBefore, observed);
    return observed;
}

// How the millisecond clock reads when the program starts again.
struct ClockSituation {
    const char* id;
    const char* name;
    uint32_t clockBaseBefore;
    bool restarted;  // the computer was started again: its clock began anew
};

// Names the case in a failure, rather than its bytes.
void PrintTo(const ClockSituation& clock, std::ostream* out) { *out << clock.name; }

constexpr uint32_t kBootedRecentlyMs = 4000;

const ClockSituation kClockSituations[] = {
    {"RanOn", "the computer ran on", 0, false},
    {"Wrapped", "the clock wrapped around 2^32 ms in the trial", 0xFFFFFFFFu - 200000u, false},
    {"Restarted", "the computer was restarted", 0, true},
};

struct Resumed {
    Observed observed;
    ShownMessage question;
};

// The trial up to the break, the program killed; after the downtime it starts
// again in the same folder and is told Yes.
Resumed Interrupted(const std::vector<Step>& steps, size_t breakAfter, const ClockSituation& clock,
                   int64_t downtimeMs = kDowntimeMs, const std::string& settings = kAllAidsOn) {
    ScopedWorkingDirectory directory;
    WriteFile("stopwatch.ini", settings);
    std::vector<int64_t> at = InstantsOf(steps);
    {
        SimulatedStopwatch killed(clock.clockBaseBefore);
        Start(killed);
        RunSteps(killed, steps, 0, breakAfter + 1, at);
    }
    const int64_t resumedAt = at[breakAfter] + downtimeMs;
    const uint32_t clockAtResume =
        clock.restarted ? kBootedRecentlyMs : static_cast<uint32_t>(clock.clockBaseBefore + resumedAt);
    SimulatedStopwatch resumed(clockAtResume);
    resumed.platform.SetWallClock(kSimulatedWallClockStartMs + resumedAt);
    Start(resumed);
    // Time 0 of the resumed run is the downtime after the break.
    const int64_t breakAt = at[breakAfter];
    for (int64_t& instant : at) instant -= breakAt;
    Resumed result;
    if (!resumed.platform.Messages().empty()) result.question = resumed.platform.Messages().front();
    RunSteps(resumed, steps, breakAfter + 1, steps.size(), at, &result.observed);
    Collect(resumed.platform, 0, 1, result.observed);
    return result;
}

void ExpectSame(const std::vector<std::string>& expected, const std::vector<std::string>& actual, const char* what) {
    EXPECT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
        if (expected[i] == actual[i]) continue;
        ADD_FAILURE() << what << " #" << i << " differs\nexpected:\n" << expected[i] << "\nactual:\n" << actual[i];
        return;
    }
}

// As the window labels it.
std::string RunningLap(const std::vector<Step>& steps, size_t breakAfter) {
    int running = 0;
    for (size_t i = 0; i <= breakAfter; ++i)
        running += steps[i].action == Action::Press ? 1 : steps[i].action == Action::Correct ? -1 : 0;
    return SegmentNo(running).name;
}

const std::string kRestartNote =
    " Der Computer wurde neu gestartet oder seine Uhr verstellt: das laufende Segment wird nach der Uhrzeit "
    "weitergez\xE4hlt.";

void ExpectResumedAsUninterrupted(const std::vector<Step>& steps, const ClockSituation& clock) {
    for (size_t breakAfter = 0; breakAfter + 1 < steps.size(); ++breakAfter) {
        SCOPED_TRACE(std::string(clock.name) + ", the program killed after step " + std::to_string(breakAfter));
        const Observed expected = Uninterrupted(steps, breakAfter);
        const Resumed actual = Interrupted(steps, breakAfter, clock);
        EXPECT_EQ(actual.question.caption, "Messung fortsetzen");
        EXPECT_EQ(actual.question.style, kMbYesNo | kMbIconQuestion) << "Yes is the default";
        EXPECT_EQ(actual.question.text, "Eine Messung vom 17.12.2026, 09:42 Uhr wurde nicht beendet (" +
                                            RunningLap(steps, breakAfter) + " l\xE4uft)." +
                                            (clock.restarted ? kRestartNote : "") + " Fortsetzen?");
        ExpectSame(expected.snapshots, actual.observed.snapshots, "read-outs");
        ExpectSame(expected.sounds, actual.observed.sounds, "sounds");
        ExpectSame(expected.messages, actual.observed.messages, "messages");
        EXPECT_EQ(expected.log, actual.observed.log);
        EXPECT_FALSE(actual.observed.journalLeft) << "the completed trial leaves no journal";
    }
}

class ResumeAfterKillTest : public ::testing::TestWithParam<ClockSituation> {};

TEST_P(ResumeAfterKillTest, APlainTrialKilledAfterAnyPressGoesOnAsIfUninterrupted) {
    ExpectResumedAsUninterrupted(kPlainTrial, GetParam());
}

TEST_P(ResumeAfterKillTest, ATrialWithPauseAndCorrectionKilledAfterAnyEventGoesOnAsIfUninterrupted) {
    ExpectResumedAsUninterrupted(kTrialWithPauseAndCorrection, GetParam());
}

TEST_P(ResumeAfterKillTest, ASegmentRestartedAfterAnHourIsResumedFromItsRestart) {
    ExpectResumedAsUninterrupted(kTrialWithAnHourLongSegment, GetParam());
}

TEST_P(ResumeAfterKillTest, AWaitingTimeTypedDuringTheCountdownIsResumedAsTyped) {
    ExpectResumedAsUninterrupted(kTrialWithAWaitingTimeTyped, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Clocks, ResumeAfterKillTest, ::testing::ValuesIn(kClockSituations),
                         [](const ::testing::TestParamInfo<ClockSituation>& info) { return info.param.id; });

// ---- A journal left by three presses, handled at the next start ----

// The first three steps of the plain trial.
const std::vector<Step> kThreePresses = {{0, Action::Press}, {75000, Action::Press}, {70000, Action::Press}};
constexpr int64_t kThreePressesEndMs = 145000;

// Leaves the journal of three presses in the working directory, as a killed program does.
std::string JournalOfThreePresses() {
    WriteFile("stopwatch.ini", kAllAidsOn);
    SimulatedStopwatch killed;
    Start(killed);
    RunSteps(killed, kThreePresses, 0, kThreePresses.size(), InstantsOf(kThreePresses));
    return ReadFile(kJournalFileName);
}

// The program started again on the same computer after the given downtime.
struct Restart {
    explicit Restart(int64_t downtimeMs, int answer = kIdYes)
        : stopwatch(static_cast<uint32_t>(kThreePressesEndMs + downtimeMs)) {
        stopwatch.platform.SetWallClock(kSimulatedWallClockStartMs + kThreePressesEndMs + downtimeMs);
        stopwatch.platform.QueueAnswer(answer);
        Start(stopwatch);
    }
    const std::vector<ShownMessage>& Messages() { return stopwatch.platform.Messages(); }
    SimulatedStopwatch stopwatch;
};

std::string WithoutLastChars(const std::string& text, size_t count) { return text.substr(0, text.size() - count); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.rfind(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The crew may take its time over the question: the running segment counts
// through it as through the downtime.
TEST(ResumeTest, TheRunningSegmentCountsThroughTheTimeTheQuestionStandsOpen) {
    ScopedWorkingDirectory directory;
    WriteFile(kJournalFileName, JournalOfThreePresses());
    SimulatedStopwatch stopwatch(static_cast<uint32_t>(kThreePressesEndMs + kDowntimeMs));
    stopwatch.platform.SetWallClock(kSimulatedWallClockStartMs + kThreePressesEndMs + kDowntimeMs);
    stopwatch.platform.WhileMessageOpen([&stopwatch] { stopwatch.platform.AdvanceBy(4000); });
    Start(stopwatch);
    stopwatch.platform.AdvanceBy(10);
    EXPECT_EQ(stopwatch.dlg.m_strClock, "00:11.01") << "started at the break: 7 s of downtime, 4 s of question";
}

// A session in the working directory with the settings of kAllAidsOn, up to
// the kill at its end.
void RunUntilKilled(const std::function<void(SimulatedStopwatch&)>& session) {
    WriteFile("stopwatch.ini", kAllAidsOn);
    SimulatedStopwatch killed;
    Start(killed);
    session(killed);
}

// Every option the operator switches off during a session comes back off,
// though no press followed the switch before the crash.
TEST(ResumeTest, AnOptionSwitchedBeforeTheCrashIsResumedAsSwitched) {
    using D = CRQZStopwatchDlg;
    const struct {
        const char* name;
        Option checkBox;
        int StopwatchOptions::*member;
    } cases[] = {
        {"sound", Option::Sound, &StopwatchOptions::m_bSound},
        {"countdown", Option::Countdown, &StopwatchOptions::m_bCountdown},
        {"key lock", Option::KeyLock, &StopwatchOptions::m_bKeyLock},
        {"logging", Option::Logging, &StopwatchOptions::m_bLogging},
        {"seconds bar", Option::SecondsBar, &StopwatchOptions::m_bSecondsBar},
    };
    constexpr int64_t kSwitchedAfterMs = 5000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        RunUntilKilled([&c](SimulatedStopwatch& killed) {
            RunSteps(killed, kThreePresses, 0, kThreePresses.size(), InstantsOf(kThreePresses));
            killed.platform.AdvanceBy(kSwitchedAfterMs);
            killed.platform.SwitchOption(c.checkBox, 0);
        });
        Restart restart(kSwitchedAfterMs + kDowntimeMs);
        EXPECT_EQ(restart.stopwatch.dlg.GetOptions().*c.member, 0);
        EXPECT_EQ(restart.stopwatch.platform.Shown().Checked(c.checkBox), 0);
        EXPECT_EQ(restart.stopwatch.dlg.GetTrial().m_nCurLap, 3);
    }
}

// Journals outlive the program that wrote them: each value stands under its
// own name, one option switched off among others left on.
TEST(ResumeTest, TheJournalNamesEachOptionByItsOwnName) {
    const struct {
        Option checkBox;
        const char* field;
    } cases[] = {
        {Option::Sound, "sound"}, {Option::Countdown, "countdown"}, {Option::KeyLock, "keylock"},
        {Option::Logging, "logging"}, {Option::SecondsBar, "secondsbar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ScopedWorkingDirectory directory;
        RunUntilKilled([&c](SimulatedStopwatch& killed) {
            RunSteps(killed, kThreePresses, 0, kThreePresses.size(), InstantsOf(kThreePresses));
            killed.platform.SwitchOption(c.checkBox, 0);
        });
        JournalSession journal;
        ASSERT_TRUE(ParseJournal(ReadFile(kJournalFileName), journal));
        const JournalRecord& last = journal.records.back();
        for (size_t i = 0; i < kJournalFieldCount; ++i)
            for (const auto& other : cases)
                if (std::string(kJournalFields[i].name) == other.field)
                    EXPECT_EQ(last.fields[i], &other == &c ? 0 : 1) << kJournalFields[i].name;
    }
}

struct CutJournal {
    const char* name;
    std::function<std::string(const std::string&)> cut;
};

const CutJournal kCutJournals[] = {
    {"no line end", [](const std::string& valid) { return WithoutLastChars(valid, 1); }},
    {"half a line", [](const std::string& valid) { return WithoutLastChars(valid, 60); }},
    {"an unreadable last line", [](const std::string& valid) { return Replaced(valid, " wait=", " wait=x"); }},
};

TEST(ResumeTest, ALastRecordCutOffByTheCrashIsDroppedAndTheQuestionSaysSo) {
    for (const CutJournal& journal : kCutJournals) {
        SCOPED_TRACE(journal.name);
        ScopedWorkingDirectory directory;
        WriteFile(kJournalFileName, journal.cut(JournalOfThreePresses()));
        // The journal is written first: the press it misses never reached the log.
        const std::string log = ReadFile("RQZ_Logfile.txt");
        WriteFile("RQZ_Logfile.txt", log.substr(0, log.rfind('\n', log.size() - 2) + 1));
        Restart restart(kDowntimeMs);
        ASSERT_EQ(restart.Messages().size(), 1u);
        EXPECT_EQ(restart.Messages()[0].text,
                  "Eine Messung vom 17.12.2026, 09:42 Uhr wurde nicht beendet (Setzzeit 1 l\xE4uft). Der letzte "
                  "Tastendruck fehlt m\xF6glicherweise. Fortsetzen?");
        CRQZStopwatchDlg& dlg = restart.stopwatch.dlg;
        EXPECT_EQ(dlg.GetTrial().m_nCurLap, 2);
        EXPECT_EQ(dlg.m_strIntroLap, "01:15.00");
        EXPECT_EQ(dlg.m_strSetTime1, "l\xE4uft...");
        restart.stopwatch.platform.AdvanceBy(10);
        EXPECT_EQ(dlg.m_strClock, "01:17.01") << "set time 1 started 70 s before the break, 7 s of downtime";
        JournalSession rewritten;
        ASSERT_TRUE(ParseJournal(ReadFile(kJournalFileName), rewritten)) << "the journal goes on, whole again";
        EXPECT_FALSE(rewritten.lastRecordCut);
        EXPECT_EQ(rewritten.records.size(), 2u);
    }
}

const char kUnreadable[] = "Sie ist unvollst\xE4ndig oder besch\xE4" "digt.";
const char kNoSession[] = "Ihr Inhalt ergibt keine g\xFCltige Messung.";
constexpr int64_t kHourMs = 60 * 60 * 1000;

// The journal with its last record's wall clock set to the given reading.
std::string WithLastWallClockAt(const std::string& journal, int64_t utcMs) {
    const size_t field = journal.rfind(" utc=") + 5;
    return journal.substr(0, field) + std::to_string(utcMs) + journal.substr(journal.find(' ', field));
}

struct BadJournal {
    const char* name;
    std::function<std::string(const std::string&)> content;
    int64_t downtimeMs;
    const char* problem;
};

const BadJournal kBadJournals[] = {
    {"empty", [](const std::string&) { return std::string(); }, kDowntimeMs, kUnreadable},
    {"garbage", [](const std::string&) { return std::string("\x01\x02 no journal\n\n"); }, kDowntimeMs, kUnreadable},
    {"another version", [](const std::string& valid) { return Replaced(valid, "journal 1", "journal 2"); },
     kDowntimeMs, kUnreadable},
    {"a damaged line before the last",
     [](const std::string& valid) { return Replaced(valid, "lap=0 ", "lap=O "); }, kDowntimeMs, kUnreadable},
    {"no event",
     [](const std::string& valid) { return valid.substr(0, valid.find('\n', valid.find('\n') + 1) + 1); },
     kDowntimeMs, kNoSession},
    {"a correction first", [](const std::string& valid) { return Replaced(valid, "\npress utc=" + std::to_string(kSimulatedWallClockStartMs), "\ncorrect utc=" + std::to_string(kSimulatedWallClockStartMs)); },
     kDowntimeMs, kNoSession},
    {"a release without a pause", [](const std::string& valid) { return Replaced(valid, "press", "release"); },
     kDowntimeMs, kNoSession},
    {"a press that closes a segment without time",
     [](const std::string& valid) { return Replaced(valid, " lap=70000 ", " lap=0 "); }, kDowntimeMs, kNoSession},
    {"far larger than any trial's journal",
     [](const std::string& valid) { return valid + std::string(1 << 20, 'x'); }, kDowntimeMs,
     "Sie ist viel gr\xF6\xDF" "er als jede Messung."},
    {"older than a day", [](const std::string& valid) { return valid; }, 25 * kHourMs,
     "Die Messung ist \xE4lter als ein Tag."},
    // A wall clock stepped back by years between events would count years of downtime.
    {"its last event years before the restart", [](const std::string& valid) { return WithLastWallClockAt(valid, 1000000); },
     kDowntimeMs, "Die Messung ist \xE4lter als ein Tag."},
};

TEST(ResumeTest, AJournalThatCannotBeResumedIsNamedSetAsideAndTheProgramStartsEmpty) {
    for (const BadJournal& journal : kBadJournals) {
        SCOPED_TRACE(journal.name);
        ScopedWorkingDirectory directory;
        const std::string content = journal.content(JournalOfThreePresses());
        WriteFile(kJournalFileName, content);
        Restart restart(journal.downtimeMs);
        ASSERT_EQ(restart.Messages().size(), 1u) << "no question after the error";
        EXPECT_EQ(restart.Messages()[0].caption, "Fehler");
        EXPECT_EQ(restart.Messages()[0].style, kMbIconError);
        EXPECT_EQ(restart.Messages()[0].text,
                  std::string("Die nicht beendete Messung in \"stopwatch.session\" kann nicht fortgesetzt werden. ") +
                      journal.problem + " Die Datei wurde in \"stopwatch.session.old\" umbenannt.");
        EXPECT_FALSE(FileExists(kJournalFileName));
        EXPECT_EQ(ReadFile(SetAsideName(1)), content);
        EXPECT_EQ(restart.stopwatch.dlg.GetTrial().m_nCurLap, 0);
        EXPECT_EQ(restart.stopwatch.dlg.m_strIntroLap, "");
        EXPECT_FALSE(restart.stopwatch.platform.TimerRunning());
    }
}

TEST(ResumeTest, ASystemTimeJumpDuringTheDowntimeIsSaidAndTheRunningSegmentFollowsTheWallClock) {
    ScopedWorkingDirectory directory;
    JournalOfThreePresses();
    SimulatedStopwatch resumed(kThreePressesEndMs + kDowntimeMs);
    constexpr int64_t kJumpMs = 10 * 60 * 1000;
    resumed.platform.SetWallClock(kSimulatedWallClockStartMs + kThreePressesEndMs + kDowntimeMs + kJumpMs);
    Start(resumed);
    ASSERT_EQ(resumed.platform.Messages().size(), 1u);
    EXPECT_EQ(resumed.platform.Messages()[0].text,
              "Eine Messung vom 17.12.2026, 09:42 Uhr wurde nicht beendet (Best\xE4tigungsrunde 1 (1A) l\xE4uft)." + kRestartNote +
                  " Fortsetzen?");
    resumed.platform.AdvanceBy(10);
    EXPECT_EQ(resumed.dlg.m_strSetTime1, "01:10.00") << "closed segments keep their journaled times";
    EXPECT_EQ(resumed.dlg.GetTrial().m_tLapMs, kJumpMs + kDowntimeMs + 10);
}

// Found by fuzzing: the clock's restarts through a downtime copied the last
// record, a line set by a press along with it, and the rewritten journal
// could not be read after a second crash.
TEST(ResumeTest, TheRestartsThroughALongDowntimeAfterALineSetByAPressAreReadAgain) {
    ScopedWorkingDirectory directory;
    std::string journal = JournalOfThreePresses();
    const size_t lastRecord = journal.rfind("press ");
    std::string line = journal.substr(lastRecord);
    line.replace(0, 5, "line");
    line.insert(line.size() - 1, " line=50.3356,6.9475,50.336,6.9479");
    WriteFile(kJournalFileName, journal + line);
    constexpr int64_t kTwoHoursMs = 2 * 60 * 60 * 1000;
    Restart restart(kTwoHoursMs);
    ASSERT_NE(restart.stopwatch.dlg.GetTrial().m_nCurLap, 0) << "resumed";
    JournalSession rewritten;
    ASSERT_TRUE(ParseJournal(ReadFile(kJournalFileName), rewritten));
    EXPECT_FALSE(rewritten.lastRecordCut);
    EXPECT_EQ(std::count_if(rewritten.records.begin(), rewritten.records.end(),
                            [](const JournalRecord& record) { return record.event == JournalEvent::HourRestart; }),
              2);
}

TEST(ResumeTest, NoSetsTheJournalAsideBesideOlderOnesAndTheNextSessionStartsAfresh) {
    ScopedWorkingDirectory directory;
    const std::string journal = JournalOfThreePresses();
    const std::string log = ReadFile("RQZ_Logfile.txt");
    WriteFile("stopwatch.session.old", "an older one");
    WriteFile("stopwatch.session.old2", "one older still");
    Restart restart(kDowntimeMs, kIdNo);
    CRQZStopwatchDlg& dlg = restart.stopwatch.dlg;
    EXPECT_EQ(restart.Messages().size(), 1u);
    EXPECT_EQ(ReadFile("stopwatch.session.old"), "an older one");
    EXPECT_EQ(ReadFile("stopwatch.session.old2"), "one older still");
    EXPECT_EQ(ReadFile("stopwatch.session.old3"), journal);
    EXPECT_FALSE(FileExists(kJournalFileName));
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 0);
    EXPECT_EQ(dlg.m_strIntroLap, "");
    EXPECT_EQ(dlg.m_strClock, "00:00.00");
    EXPECT_FALSE(restart.stopwatch.platform.TimerRunning());
    EXPECT_EQ(ReadFile("RQZ_Logfile.txt"), log);

    dlg.OnBnClickedStart();
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 1);
    EXPECT_TRUE(FileExists(kJournalFileName));
    EXPECT_EQ(ReadFile("RQZ_Logfile.txt").find(log), 0u);
    EXPECT_GT(ReadFile("RQZ_Logfile.txt").size(), log.size()) << "a new session header";
}

// ---- Only a clean end of the session deletes the journal ----

struct SessionEnd {
    const char* name;
    std::function<void(SimulatedStopwatch&)> end;
    bool journalLeft;
};

void AnsweredWith(SimulatedStopwatch& stopwatch, int answer, void (CRQZStopwatchDlg::*command)()) {
    stopwatch.platform.QueueAnswer(answer);
    (stopwatch.dlg.*command)();
}

const SessionEnd kSessionEnds[] = {
    {"stop", [](SimulatedStopwatch& s) { AnsweredWith(s, kIdYes, &CRQZStopwatchDlg::OnBnClickedStop); }, false},
    {"reset", [](SimulatedStopwatch& s) { AnsweredWith(s, kIdYes, &CRQZStopwatchDlg::OnBnClickedReset); }, false},
    {"clear", [](SimulatedStopwatch& s) { AnsweredWith(s, kIdYes, &CRQZStopwatchDlg::OnBnClickedClear); }, false},
    // Closed mid-session, the program keeps the journal for the next start.
    {"exit", [](SimulatedStopwatch& s) { s.platform.QueueAnswer(kIdYes); s.dlg.ConfirmExit(); }, true},
    {"completion",
     [](SimulatedStopwatch& s) {
         RunSteps(s, kPlainTrial, kThreePresses.size(), kPlainTrial.size(), InstantsOf(kPlainTrial));
     },
     false},
    {"stop answered No", [](SimulatedStopwatch& s) { AnsweredWith(s, kIdNo, &CRQZStopwatchDlg::OnBnClickedStop); },
     true},
    {"exit answered No", [](SimulatedStopwatch& s) { s.platform.QueueAnswer(kIdNo); s.dlg.ConfirmExit(); }, true},
    {"pause", [](SimulatedStopwatch& s) { s.dlg.OnBnClickedPause(); }, true},
};

TEST(ResumeTest, OnlyACleanEndOfTheSessionDeletesTheJournal) {
    for (const SessionEnd& end : kSessionEnds) {
        SCOPED_TRACE(end.name);
        ScopedWorkingDirectory directory;
        WriteFile("stopwatch.ini", kAllAidsOn);
        SimulatedStopwatch stopwatch;
        Start(stopwatch);
        EXPECT_FALSE(FileExists(kJournalFileName)) << "no session, no journal";
        RunSteps(stopwatch, kThreePresses, 0, kThreePresses.size(), InstantsOf(kThreePresses));
        EXPECT_TRUE(FileExists(kJournalFileName));
        end.end(stopwatch);
        EXPECT_EQ(FileExists(kJournalFileName), end.journalLeft);
    }
}

TEST(ResumeTest, TheReplayToolNeitherResumesNorLeavesAJournal) {
    ScopedWorkingDirectory directory;
    const std::string journal = JournalOfThreePresses();
    SimulatedStopwatch replay;
    replay.dlg.DisableSessionJournal();
    Start(replay);
    EXPECT_TRUE(replay.platform.Messages().empty());
    replay.dlg.OnBnClickedStart();
    EXPECT_EQ(ReadFile(kJournalFileName), journal);
}

// ---- Randomised kills against uninterrupted runs ----

using Random = std::mt19937;

int64_t Between(Random& random, int64_t low, int64_t high) {
    return low + static_cast<int64_t>(random() % static_cast<uint64_t>(high - low + 1));
}

// A trial of random laps that the key lock of kAllAidsOn lets through, with
// now and then a pause and a press taken back, and fuel laps of up to 75 minutes.
std::vector<Step> RandomTrial(Random& random) {
    const int64_t setTime1 = Between(random, 660000, 780000);
    const int64_t setTime2 = Between(random, 660000, 780000);
    const int64_t laps[] = {Between(random, 480000, 900000), setTime1, setTime1 + Between(random, -5000, 5000),
                            setTime1 + Between(random, -5000, 5000), setTime1 + Between(random, -5000, 5000),
                            Between(random, 1260000, 4500000), setTime2, setTime2 + Between(random, -5000, 5000),
                            setTime2 + Between(random, -5000, 5000), setTime2 + Between(random, -5000, 5000),
                            Between(random, 480000, 900000)};
    std::vector<Step> steps = {{0, Action::Press}};
    for (int64_t lap : laps) {
        if (Between(random, 0, 3) == 0) {
            const int64_t pausedAt = Between(random, 1000, lap / 2);
            const int64_t releasedAfter = Between(random, 1000, lap / 4);
            steps.push_back({pausedAt, Action::Pause});
            steps.push_back({releasedAfter, Action::Pause});
            lap -= pausedAt + releasedAfter;
        }
        steps.push_back({lap, Action::Press});
        if (steps.size() > 3 && Between(random, 0, 4) == 0) {
            const int64_t correctedAfter = Between(random, 5000, 60000);
            steps.push_back({correctedAfter, Action::Correct});
            steps.push_back({Between(random, 10000, 120000), Action::Press});
        }
    }
    return steps;
}

int64_t LastPressInstant(const std::vector<Step>& steps, size_t breakAfter) {
    const std::vector<int64_t> at = InstantsOf(steps);
    for (size_t i = breakAfter + 1; i-- > 0;)
        if (steps[i].action == Action::Press) return at[i];
    return 0;
}

size_t StartOfFuelLaps(const std::vector<Step>& steps) {
    size_t presses = 0;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].action == Action::Press && ++presses == 6) return i;
    return 0;
}

// Every other kill comes as the fuel laps begin and lasts beyond their
// sixtieth minute: the clock would have restarted them in the downtime.
TEST(ResumeRandomTest, ARandomKillAndDowntimeResumesAsAnUninterruptedRunInBothPressModes) {
    constexpr int kScenariosPerMode = 10;
    Random random(20261217);
    for (const char* precise : {"0", "1"}) {
        const std::string settings = std::string(kAllAidsOn) + "\r\nprecise=" + precise;
        for (int scenario = 0; scenario < kScenariosPerMode; ++scenario) {
            const std::vector<Step> steps = RandomTrial(random);
            const bool acrossTheHour = scenario % 2 == 1;
            const size_t breakAfter = acrossTheHour ? StartOfFuelLaps(steps)
                                                    : static_cast<size_t>(Between(random, 0, steps.size() - 2));
            int64_t downtime = acrossTheHour ? Between(random, 3601000, 6000000) : Between(random, 1000, 5400000);
            // The resumed run ticks in the rhythm of the uninterrupted one.
            downtime -= (InstantsOf(steps)[breakAfter] + downtime - LastPressInstant(steps, breakAfter)) % 10;
            SCOPED_TRACE("precise=" + std::string(precise) + ", scenario " + std::to_string(scenario) +
                         ", killed after step " + std::to_string(breakAfter) + ", down for " +
                         std::to_string(downtime) + " ms");
            const Observed expected = Uninterrupted(steps, breakAfter, downtime, settings);
            const Resumed actual = Interrupted(steps, breakAfter, kClockSituations[0], downtime, settings);
            ExpectSame(expected.snapshots, actual.observed.snapshots, "read-outs");
            ExpectSame(expected.sounds, actual.observed.sounds, "sounds");
            ExpectSame(expected.messages, actual.observed.messages, "messages");
            EXPECT_EQ(expected.log, actual.observed.log);
            EXPECT_EQ(expected.journalLeft, actual.observed.journalLeft) << "a trial past the time limit runs on";
        }
    }
}

// ---- A wall clock behind the last journaled event ----

// Time synchronisation steps the wall clock back now and then: the downtime
// is then measured as after a clock jump, and the session is resumed.
TEST(ResumeTest, AWallClockBehindTheLastEventIsAClockJumpNeverARefusal) {
    const struct {
        const char* name;
        int64_t downtimeMs;
        int64_t behindMs;  // the wall clock behind the last event
        bool restarted;
        int64_t lapAtResumeMs;  // 1A began at the kill
    } cases[] = {
        {"a millisecond back, a second later", 1000, 1, false, 1000},
        {"an hour back", kDowntimeMs, kHourMs, false, 0},
        {"a millisecond back, the computer restarted", kDowntimeMs, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        JournalOfThreePresses();
        SimulatedStopwatch resumed(c.restarted ? kBootedRecentlyMs
                                                                  : static_cast<uint32_t>(kThreePressesEndMs + c.downtimeMs));
        resumed.platform.SetWallClock(kSimulatedWallClockStartMs + kThreePressesEndMs - c.behindMs);
        Start(resumed);
        ASSERT_EQ(resumed.platform.Messages().size(), 1u);
        EXPECT_EQ(resumed.platform.Messages()[0].caption, "Messung fortsetzen");
        const bool jumpSaid = resumed.platform.Messages()[0].text.find(kRestartNote) != std::string::npos;
        EXPECT_EQ(jumpSaid, c.lapAtResumeMs == 0) << "no downtime known";
        EXPECT_EQ(resumed.dlg.GetTrial().m_nCurLap, 3);
        resumed.platform.AdvanceBy(10);
        EXPECT_EQ(resumed.dlg.GetTrial().m_tLapMs, c.lapAtResumeMs + 10);
    }
}

// ---- Journal and log that cannot be written ----

std::string SessionLogOf(const CRQZStopwatchDlg& dlg) {
    std::string text = SessionLogHeader(kFirstPressLocal);
    for (int segment = 1; segment < dlg.GetTrial().m_nCurLap; ++segment)
        text += SegmentNo(segment).logLabel + (dlg.*DisplayMemberOf(segment)).str() + "\r\n";
    return text;
}

// The journal falls behind: the caption says so, and no journal that misses
// a press is offered after a kill, whether it could be removed or not.
TEST(JournalFaultTest, AJournalThatCannotBeWrittenIsSaidAndNeverOfferedStale) {
    const struct {
        const char* name;
        bool beforeTheFirstPress;
        void (SimulatedPlatform::*fault)(const std::string&);
        size_t messagesAtRestart;  // a stale journal that stayed is refused
    } cases[] = {
        {"a read-only folder", true, &SimulatedPlatform::MakeUnchangeable, 0},
        {"a full disk", false, &SimulatedPlatform::FailWritesTo, 0},
        {"a journal made unchangeable", false, &SimulatedPlatform::MakeUnchangeable, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        RunUntilKilled([&c](SimulatedStopwatch& killed) {
            if (c.beforeTheFirstPress) (killed.platform.*c.fault)(kJournalFileName);
            RunSteps(killed, kThreePresses, 0, 1, InstantsOf(kThreePresses));
            EXPECT_EQ(killed.platform.WindowWarning().empty(), !c.beforeTheFirstPress);
            (killed.platform.*c.fault)(kJournalFileName);
            RunSteps(killed, kThreePresses, 1, kThreePresses.size(), InstantsOf(kThreePresses));
            EXPECT_EQ(killed.platform.WindowWarning(), kJournalNotWrittenWarning);
            EXPECT_EQ(ReadFile("RQZ_Logfile.txt"), SessionLogOf(killed.dlg)) << "the log goes on";
        });
        Restart restart(kDowntimeMs);
        ASSERT_EQ(restart.Messages().size(), c.messagesAtRestart);
        if (c.messagesAtRestart)
            EXPECT_EQ(restart.Messages()[0].text,
                      "Die nicht beendete Messung in \"stopwatch.session\" kann nicht fortgesetzt werden. Die "
                      "Logdatei enth\xE4lt Zeiten, die ihr fehlen. Die Datei wurde in \"stopwatch.session.old\" "
                      "umbenannt.");
        EXPECT_EQ(restart.stopwatch.dlg.GetTrial().m_nCurLap, 0);
    }
}

TEST(JournalFaultTest, AJournalBehindIsWrittenWholeAtTheNextEventThatCan) {
    ScopedWorkingDirectory directory;
    WriteFile("stopwatch.ini", kAllAidsOn);
    SimulatedStopwatch stopwatch;
    Start(stopwatch);
    RunSteps(stopwatch, kThreePresses, 0, 1, InstantsOf(kThreePresses));
    stopwatch.platform.FailWritesTo(kJournalFileName);
    RunSteps(stopwatch, kThreePresses, 1, 2, InstantsOf(kThreePresses));
    EXPECT_EQ(stopwatch.platform.WindowWarning(), kJournalNotWrittenWarning);
    EXPECT_FALSE(FileExists(kJournalFileName)) << "no journal that misses a press";
    stopwatch.platform.ClearFileFaults();
    RunSteps(stopwatch, kThreePresses, 2, 3, InstantsOf(kThreePresses));
    EXPECT_EQ(stopwatch.platform.WindowWarning(), "");
    JournalSession journal;
    ASSERT_TRUE(ParseJournal(ReadFile(kJournalFileName), journal));
    EXPECT_EQ(journal.records.size(), 3u);
}

// A kill right after any write, whatever comes next: the resumed session's log
// holds each closed segment exactly once.
TEST(JournalFaultTest, AKillBetweenAnyTwoWritesLeavesLogAndJournalAgreeingAfterTheResume) {
    // The journal's record and the log's lines, for each of the three presses.
    constexpr int kWrites = 6;
    for (int writes = 0; writes <= kWrites; ++writes) {
        SCOPED_TRACE("killed after write " + std::to_string(writes));
        ScopedWorkingDirectory directory;
        RunUntilKilled([writes](SimulatedStopwatch& killed) {
            killed.platform.FreezeDiskAfterWrites(writes);
            RunSteps(killed, kThreePresses, 0, kThreePresses.size(), InstantsOf(kThreePresses));
        });
        Restart restart(kDowntimeMs);
        const bool journaled = writes > 0;
        ASSERT_EQ(restart.Messages().size(), journaled ? 1u : 0u);
        if (!journaled) continue;
        EXPECT_EQ(restart.Messages()[0].caption, "Messung fortsetzen");
        EXPECT_EQ(restart.stopwatch.dlg.GetTrial().m_nCurLap, (writes + 1) / 2);
        EXPECT_EQ(ReadFile("RQZ_Logfile.txt"), SessionLogOf(restart.stopwatch.dlg));
    }
}

// Held open by a virus scanner or a sync client, a journal cannot be removed
// at the end of its session: its end record keeps it from being offered.
TEST(JournalFaultTest, ASessionThatEndedIsNeverOfferedThoughItsJournalStayed) {
    for (const SessionEnd& end : kSessionEnds) {
        if (end.journalLeft) continue;
        SCOPED_TRACE(end.name);
        ScopedWorkingDirectory directory;
        RunUntilKilled([&end](SimulatedStopwatch& ended) {
            RunSteps(ended, kThreePresses, 0, kThreePresses.size(), InstantsOf(kThreePresses));
            ended.platform.KeepFilesOnRemoval();
            end.end(ended);
            EXPECT_TRUE(FileExists(kJournalFileName));
        });
        const std::string log = ReadFile("RQZ_Logfile.txt");
        Restart restart(kDowntimeMs);
        EXPECT_TRUE(restart.Messages().empty());
        EXPECT_EQ(restart.stopwatch.dlg.GetTrial().m_nCurLap, 0);
        EXPECT_FALSE(FileExists(kJournalFileName));
        EXPECT_EQ(ReadFile("RQZ_Logfile.txt"), log);
    }
}

// The log could not be opened for the session: after the resume the caption
// still says that the session is not logged.
TEST(JournalFaultTest, AResumedSessionWithoutItsLogSaysSo) {
    ScopedWorkingDirectory directory;
    RunUntilKilled([](SimulatedStopwatch& killed) {
        killed.platform.MakeUnchangeable("RQZ_Logfile.txt");
        RunSteps(killed, kThreePresses, 0, kThreePresses.size(), InstantsOf(kThreePresses));
        EXPECT_EQ(killed.platform.WindowWarning(), kLogNotOpenedWarning);
    });
    Restart restart(kDowntimeMs);
    EXPECT_EQ(restart.stopwatch.dlg.GetTrial().m_nCurLap, 3);
    EXPECT_EQ(restart.stopwatch.platform.WindowWarning(), kLogNotOpenedWarning);
}

}  // namespace
}  // namespace lapwatch::test
