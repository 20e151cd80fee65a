// A session interrupted anywhere (the process killed, the power gone) and
// resumed from its journal goes on exactly as if it had never stopped, with
// the downtime in the segment that was running.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Bindings.h"
#include "engine/ControlIds.h"
#include "journal/SessionJournal.h"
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
        stopwatch.platform.SetCheck(kIdKeyLock, 0);
        return dlg.OnBnClickedKeyLock();
    case Action::TypeWaitingTime:
        for (const char* minutes : {"1", "12"}) stopwatch.platform.TypeIntoField(kIdCountdownMinEdit, minutes);
        return stopwatch.platform.TypeIntoField(kIdCountdownSecEdit, "5");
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
    std::string text = "m_nCurLap=" + std::to_string(dlg.m_nCurLap) + "\n";
    for (const Binding& binding : dlg.Bindings())
        if (binding.kind == Exchange::Text) text += std::string(binding.member) + "=" + (dlg.*binding.text).str() + "\n";
    return text;
}

// What a run shows and writes from the moment of the resume on.
struct Observed {
    std::vector<std::string> snapshots;  // before and after each step
    std::vector<std::string> sounds;     // "ms since the resume: file"
    std::vector<std::string> messages;
    std::string log;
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
}

void Start(SimulatedStopwatch& stopwatch) {
    stopwatch.platform.SetLocalTime(kFirstPressLocal);
    stopwatch.StartUp();
}

// The trial without a break, but with the downtime added after the given step.
Observed Uninterrupted(const std::vector<Step>& steps, size_t breakAfter) {
    ScopedWorkingDirectory directory;
    WriteFile("stopwatch.ini", kAllAidsOn);
    std::vector<int64_t> at = InstantsOf(steps);
    const int64_t resumedAt = at[breakAfter] + kDowntimeMs;
    for (size_t i = breakAfter + 1; i < at.size(); ++i) at[i] += kDowntimeMs;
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
Resumed Interrupted(const std::vector<Step>& steps, size_t breakAfter, const ClockSituation& clock) {
    ScopedWorkingDirectory directory;
    WriteFile("stopwatch.ini", kAllAidsOn);
    std::vector<int64_t> at = InstantsOf(steps);
    {
        SimulatedStopwatch killed(kLargePrintLayout, clock.clockBaseBefore);
        Start(killed);
        RunSteps(killed, steps, 0, breakAfter + 1, at);
    }
    const int64_t resumedAt = at[breakAfter] + kDowntimeMs;
    const uint32_t clockAtResume =
        clock.restarted ? kBootedRecentlyMs : static_cast<uint32_t>(clock.clockBaseBefore + resumedAt);
    SimulatedStopwatch resumed(kLargePrintLayout, clockAtResume);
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

std::string RunningSegment(const std::vector<Step>& steps, size_t breakAfter) {
    int running = 0;
    for (size_t i = 0; i <= breakAfter; ++i)
        running += steps[i].action == Action::Press ? 1 : steps[i].action == Action::Correct ? -1 : 0;
    return std::to_string(running);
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
        EXPECT_EQ(actual.question.style, kMbYesNo | kMbIconQuestion | kMbDefaultButton2);
        EXPECT_EQ(actual.question.text, "Eine Messung vom 17.12.2026, 09:42 Uhr wurde nicht beendet (Segment " +
                                            RunningSegment(steps, breakAfter) + " l\xE4uft)." +
                                            (clock.restarted ? kRestartNote : "") + " Fortsetzen?");
        ExpectSame(expected.snapshots, actual.observed.snapshots, "read-outs");
        ExpectSame(expected.sounds, actual.observed.sounds, "sounds");
        ExpectSame(expected.messages, actual.observed.messages, "messages");
        EXPECT_EQ(expected.log, actual.observed.log);
        EXPECT_FALSE(FileExists(kJournalFileName)) << "the completed trial leaves no journal";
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
        : stopwatch(kLargePrintLayout, static_cast<uint32_t>(kThreePressesEndMs + downtimeMs)) {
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
    SimulatedStopwatch stopwatch(kLargePrintLayout, static_cast<uint32_t>(kThreePressesEndMs + kDowntimeMs));
    stopwatch.platform.SetWallClock(kSimulatedWallClockStartMs + kThreePressesEndMs + kDowntimeMs);
    stopwatch.platform.WhileMessageOpen([&stopwatch] { stopwatch.platform.AdvanceBy(4000); });
    Start(stopwatch);
    stopwatch.platform.AdvanceBy(10);
    EXPECT_EQ(stopwatch.dlg.m_strClock, "00:11.01") << "started at the break: 7 s of downtime, 4 s of question";
}

// Every option the operator switches off during a session comes back off,
// though no press followed the switch before the crash.
TEST(ResumeTest, AnOptionSwitchedBeforeTheCrashIsResumedAsSwitched) {
    using D = CRQZStopwatchDlg;
    const struct {
        const char* name;
        int checkBox;
        void (D::*click)();
        int D::*member;
    } cases[] = {
        {"sound", kIdSound, &D::OnBnClickedSound, &D::m_bSound},
        {"countdown", kIdCountdown, &D::OnBnClickedCountdown, &D::m_bCountdown},
        {"key lock", kIdKeyLock, &D::OnBnClickedKeyLock, &D::m_bKeyLock},
        {"logging", kIdLogging, &D::OnBnClickedLogging, &D::m_bLogging},
        {"seconds bar", kLargePrintLayout.secondsBarCheck, &D::OnBnClickedSecondsBar, &D::m_bSecondsBar},
    };
    constexpr int64_t kSwitchedAfterMs = 5000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        WriteFile("stopwatch.ini", kAllAidsOn);
        {
            SimulatedStopwatch killed;
            Start(killed);
            RunSteps(killed, kThreePresses, 0, kThreePresses.size(), InstantsOf(kThreePresses));
            killed.platform.AdvanceBy(kSwitchedAfterMs);
            killed.platform.SetCheck(c.checkBox, 0);
            (killed.dlg.*c.click)();
        }
        Restart restart(kSwitchedAfterMs + kDowntimeMs);
        EXPECT_EQ(restart.stopwatch.dlg.*c.member, 0);
        EXPECT_EQ(restart.stopwatch.platform.Control(c.checkBox).check, 0);
        EXPECT_EQ(restart.stopwatch.dlg.m_nCurLap, 3);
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
        Restart restart(kDowntimeMs);
        ASSERT_EQ(restart.Messages().size(), 1u);
        EXPECT_EQ(restart.Messages()[0].text,
                  "Eine Messung vom 17.12.2026, 09:42 Uhr wurde nicht beendet (Segment 2 l\xE4uft). Der letzte "
                  "Tastendruck fehlt m\xF6glicherweise. Fortsetzen?");
        CRQZStopwatchDlg& dlg = restart.stopwatch.dlg;
        EXPECT_EQ(dlg.m_nCurLap, 2);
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
    {"a time in the future", [](const std::string& valid) { return valid; }, -kHourMs,
     "Sie enth\xE4lt eine Zeit in der Zukunft."},
    {"older than a day", [](const std::string& valid) { return valid; }, 25 * kHourMs,
     "Die Messung ist \xE4lter als ein Tag."},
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
        EXPECT_EQ(ReadFile(kJournalSetAsideName), content);
        EXPECT_EQ(restart.stopwatch.dlg.m_nCurLap, 0);
        EXPECT_EQ(restart.stopwatch.dlg.m_strIntroLap, "");
        EXPECT_FALSE(restart.stopwatch.platform.TimerRunning());
    }
}

TEST(ResumeTest, ASystemTimeJumpDuringTheDowntimeIsSaidAndTheRunningSegmentFollowsTheWallClock) {
    ScopedWorkingDirectory directory;
    JournalOfThreePresses();
    SimulatedStopwatch resumed(kLargePrintLayout, kThreePressesEndMs + kDowntimeMs);
    constexpr int64_t kJumpMs = 10 * 60 * 1000;
    resumed.platform.SetWallClock(kSimulatedWallClockStartMs + kThreePressesEndMs + kDowntimeMs + kJumpMs);
    Start(resumed);
    ASSERT_EQ(resumed.platform.Messages().size(), 1u);
    EXPECT_EQ(resumed.platform.Messages()[0].text,
              "Eine Messung vom 17.12.2026, 09:42 Uhr wurde nicht beendet (Segment 3 l\xE4uft)." + kRestartNote +
                  " Fortsetzen?");
    resumed.platform.AdvanceBy(10);
    EXPECT_EQ(resumed.dlg.m_strSetTime1, "01:10.00") << "closed segments keep their journaled times";
    EXPECT_EQ(resumed.dlg.m_tLapMs, kJumpMs + kDowntimeMs + 10);
}

TEST(ResumeTest, NoSetsTheJournalAsideInPlaceOfAnOlderOneAndTheNextSessionStartsAfresh) {
    ScopedWorkingDirectory directory;
    const std::string journal = JournalOfThreePresses();
    const std::string log = ReadFile("RQZ_Logfile.txt");
    WriteFile(kJournalSetAsideName, "an older one");
    Restart restart(kDowntimeMs, kIdNo);
    CRQZStopwatchDlg& dlg = restart.stopwatch.dlg;
    EXPECT_EQ(restart.Messages().size(), 1u);
    EXPECT_EQ(ReadFile(kJournalSetAsideName), journal);
    EXPECT_FALSE(FileExists(kJournalFileName));
    EXPECT_EQ(dlg.m_nCurLap, 0);
    EXPECT_EQ(dlg.m_strIntroLap, "");
    EXPECT_EQ(dlg.m_strClock, "00:00.00");
    EXPECT_FALSE(restart.stopwatch.platform.TimerRunning());
    EXPECT_EQ(ReadFile("RQZ_Logfile.txt"), log);

    dlg.OnBnClickedStart();
    EXPECT_EQ(dlg.m_nCurLap, 1);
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
    {"exit", [](SimulatedStopwatch& s) { s.platform.QueueAnswer(kIdYes); s.dlg.ConfirmExit(); }, false},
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

}  // namespace
}  // namespace lapwatch::test
