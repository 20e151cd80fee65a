// At start-up, a journal left by a session that did not end cleanly (a crash,
// a power cut, the process killed, the program closed mid-session) offers to
// resume it. The session is rebuilt by running its journaled events through
// the stopwatch at their recorded clock readings, silently, and then goes on
// on the real clock: the segment that was running has been counting through
// the downtime.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/Durations.h"
#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"
#include "journal/PrognoseTrace.h"
#include "journal/JournalCheck.h"
#include "log/SessionLog.h"

namespace lapwatch {
namespace {

using D = CRQZStopwatchDlg;

constexpr int64_t kHourMs = 60 * 60 * 1000;
// The millisecond clock and the wall clock drift apart by far less over a
// day; a larger disagreement is a restart of the computer or a change of the
// system time.
constexpr int64_t kClockAgreementMs = 2000;
// The session's total time starts with the first press's own clock reading.
constexpr int64_t kSessionStartAfterFirstPressMs = 1000;
// A trial's journal is some dozens of lines of about 200 bytes; a day of
// pauses switched every minute stays below a megabyte.
constexpr size_t kMaxJournalBytes = 1 << 20;

const char kUnreadable[] = "Sie ist unvollst\xE4ndig oder besch\xE4" "digt.";
const char kTooLarge[] = "Sie ist viel gr\xF6\xDF" "er als jede Messung.";
const char kOlderThanADay[] = "Die Messung ist \xE4lter als ein Tag.";
const char kNoSession[] = "Ihr Inhalt ergibt keine g\xFCltige Messung.";
const char kBehindTheLog[] = "Die Logdatei enth\xE4lt Zeiten, die ihr fehlen.";
const char kSessionEnded[] = "";  // nothing to say: removed without a word

// Null for a change of options or of the waiting time, which every record
// brings along, and for a line, which the record holds.
void (D::*CommandOf(JournalEvent event))() {
    switch (event) {
    case JournalEvent::Options:
    case JournalEvent::End:
    case JournalEvent::WaitingTime:
    case JournalEvent::Line:
        return nullptr;
    case JournalEvent::Press:
        return &D::OnBnClickedStart;
    case JournalEvent::Crossing:
        return &D::TakeJournaledCrossing;
    case JournalEvent::PassedCrossing:
        return &D::PassJournaledCrossing;
    case JournalEvent::Correction:
        return &D::OnBnClickedCorrection;
    case JournalEvent::HourRestart:
        return &D::RestartSegmentClock;
    case JournalEvent::Pause:
    case JournalEvent::Release:
        break;
    }
    return &D::OnBnClickedPause;
}

// The segment running after the journaled events, or 0 when they cannot have
// happened in one session.
int RunningSegmentOf(const JournalSession& journal) {
    const std::optional<TrialState> trial = ReplayedTrial(journal);
    return trial ? trial->m_nCurLap : 0;
}

// Why the journal cannot be resumed; nothing when it can. A wall clock behind
// the last event is no reason: the downtime is then measured as a clock jump.
const char* ProblemOf(const JournalSession& journal, int runningSegment, int64_t utcNow) {
    if (!journal.records.empty() && journal.records.back().event == JournalEvent::End) return kSessionEnded;
    if (runningSegment == 0) return kNoSession;
    const int64_t firstClock = journal.records.front().clockMs;
    if (journal.sessionStartMs < firstClock || journal.sessionStartMs > firstClock + kSessionStartAfterFirstPressMs)
        return kNoSession;
    // Measured from the first event and from the last: a wall clock that
    // stepped far back between events would otherwise count a downtime of years.
    if (utcNow - journal.records.front().utcMs > kDayMs || utcNow - journal.records.back().utcMs > kDayMs)
        return kOlderThanADay;
    return nullptr;
}

// The lines after the session's header in the log: one for each press after
// the first. Nothing when the header is not in the log.
std::optional<size_t> LoggedLines(const std::string& log, const std::string& header) {
    const size_t at = log.rfind(header);
    if (at == std::string::npos) return std::nullopt;
    return static_cast<size_t>(std::count(log.begin() + static_cast<std::ptrdiff_t>(at + header.size()), log.end(), '\n'));
}

// A journal that could not be brought up to date misses presses that the log
// already has: resumed, the session would time them a second time.
bool IsBehindTheLog(const JournalSession& journal, const std::string& log) {
    if (journal.records.front().fields[kJournalFieldLogging] == 0) return false;
    const size_t presses = static_cast<size_t>(std::count_if(
        journal.records.begin(), journal.records.end(),
        [](const JournalRecord& record) { return IsTakeTime(record.event); }));
    const std::optional<size_t> logged = LoggedLines(log, SessionLogHeader(journal.firstPress));
    return logged && *logged + 1 > presses;
}

// What the rebuilt session wrote that the log does not hold yet: the journal
// is written first, so a crash between the two leaves the log behind.
std::string MissingFromLog(const std::string& rebuilt, const std::string& log, const std::string& header) {
    const std::optional<size_t> logged = LoggedLines(log, header);
    if (!logged) return rebuilt;
    size_t from = header.size();
    for (size_t line = 0; line < *logged && from <= rebuilt.size(); ++line) {
        const size_t end = rebuilt.find('\n', from);
        if (end == std::string::npos) return std::string();
        from = end + 1;
    }
    return from <= rebuilt.size() ? rebuilt.substr(from) : std::string();
}

struct Downtime {
    int64_t ms;
    bool clockTrusted;
};

// The millisecond clock measures the downtime best, as long as it ran on
// through it: it is 32 bits wide and wraps, so only its low bits are
// compared. A wall clock set back gives no downtime at all.
Downtime DowntimeSince(const JournalRecord& last, int64_t utcNow, int64_t clockNow) {
    const int64_t byWallClock = utcNow - last.utcMs;
    const int64_t byClock = static_cast<uint32_t>(static_cast<uint32_t>(clockNow) - static_cast<uint32_t>(last.clockMs));
    const bool agree = byClock - byWallClock <= kClockAgreementMs && byWallClock - byClock <= kClockAgreementMs;
    return agree ? Downtime{byClock, true} : Downtime{std::max<int64_t>(byWallClock, 0), false};
}

std::string JournalText(const JournalSession& journal) {
    std::string text = FormatJournalHeader(journal.firstPress, journal.sessionStartMs);
    for (const JournalRecord& record : journal.records) text += FormatJournalRecord(record);
    return text;
}

// The journal in the clock readings of this run of the program.
JournalSession Shifted(JournalSession journal, int64_t shiftMs) {
    journal.sessionStartMs += shiftMs;
    for (JournalRecord& record : journal.records) record.clockMs += shiftMs;
    journal.lastRecordCut = false;
    return journal;
}

const JournalRecord& LastTakeTimeOf(const JournalSession& journal) {
    return *std::find_if(journal.records.rbegin(), journal.records.rend(),
                         [](const JournalRecord& record) { return IsTakeTime(record.event); });
}

// The first tick at or after the instant: the timer ticks in the rhythm that
// the last press set when it started it.
int64_t FirstTickFrom(int64_t instant, int64_t rhythm) {
    const int64_t offset = (rhythm - instant) % kTickPeriodMs;
    return instant + (offset + kTickPeriodMs) % kTickPeriodMs;
}

}  // namespace

void CRQZStopwatchDlg::ResumeInterruptedSession() {
    if (!m_journal.IsEnabled() || !m_platform.FileExists(kJournalFileName)) return;
    JournalSession journal;
    const std::optional<std::string> text = ReadFileUpTo(m_platform, kJournalFileName, kMaxJournalBytes);
    const bool readable = text && ParseJournal(*text, journal);
    const int running = readable ? RunningSegmentOf(journal) : 0;
    // Read after the file, which may take its time: the downtime ends now.
    const int64_t utcNow = m_platform.ReadUtcMs();
    const char* problem = !text ? kTooLarge : !readable ? kUnreadable : ProblemOf(journal, running, utcNow);
    const std::string logBefore = ReadLogFile();
    if (!problem && IsBehindTheLog(journal, logBefore)) problem = kBehindTheLog;
    if (problem == kSessionEnded) {
        m_journal.Forget();
        return;
    }
    if (problem) return RefuseJournal(problem);
    const int64_t clockNow = ReadTick();
    const Downtime downtime = DowntimeSince(journal.records.back(), utcNow, clockNow);
    if (!AskToResume(journal, running, downtime.clockTrusted)) {
        SetJournalAside();
        return;
    }
    // Rebuilt at these readings, the running segment has run through the
    // downtime and through the time the question stood open.
    const JournalSession rebased = Shifted(journal, clockNow - downtime.ms - journal.records.back().clockMs);
    m_journal.Restart(JournalText(rebased));
    const int64_t resumedAt = ReadTick();
    RebuildSession(rebased, resumedAt, utcNow + (resumedAt - clockNow));
    m_prognoseFeed.RestoreTrace(journal.records.front().utcMs, m_trial);
    ReopenSessionLog(logBefore);
    OpenGpsLog();
    ShowWarnings();
    // The ticks through the downtime would have measured the running segment;
    // until one has, the read-outs and a press would still use the rebuilt lap.
    OnTimer(0);
}

// The answer that destroys nothing is Yes: a session resumed by mistake is
// cleared with one button, one set aside is gone from the window.
bool CRQZStopwatchDlg::AskToResume(const JournalSession& journal, int runningSegment, bool clockTrusted) {
    const LocalDateTime& start = journal.firstPress;
    std::string question = Format("Eine Messung vom %02d.%02d.%d, %02d:%02d Uhr wurde nicht beendet (%s l\xE4uft).",
                                  start.day, start.month, start.year, start.hour, start.minute,
                                  SegmentNo(runningSegment).name);
    if (journal.lastRecordCut) question += " Der letzte Tastendruck fehlt m\xF6glicherweise.";
    if (!clockTrusted)
        question += " Der Computer wurde neu gestartet oder seine Uhr verstellt: das laufende Segment wird nach der "
                    "Uhrzeit weitergez\xE4hlt.";
    return m_platform.ShowMessage(question + " Fortsetzen?", "Messung fortsetzen", kMbYesNo | kMbIconQuestion) ==
           kIdYes;
}

void CRQZStopwatchDlg::RefuseJournal(const char* problem) {
    const std::string asideName = SetJournalAside();
    std::string text = std::string("Die nicht beendete Messung in \"") + kJournalFileName +
                       "\" kann nicht fortgesetzt werden. " + problem;
    if (!asideName.empty()) text += " Die Datei wurde in \"" + asideName + "\" umbenannt.";
    m_platform.ShowMessage(text, "Fehler", kMbIconError);
}

// Never in place of one set aside before: each may hold a trial. Empty when
// the journal could not be renamed.
std::string CRQZStopwatchDlg::SetJournalAside() {
    for (int generation = 1;; ++generation) {
        const std::string name = SetAsideName(generation);
        if (m_platform.FileExists(name.c_str())) continue;
        if (!m_platform.RenameFile(kJournalFileName, name.c_str())) return std::string();
        // The traces belong to that journal; a trace of ours is never resumed without it.
        m_platform.RenameFile(kTraceFileName, TraceNameBeside(name).c_str());
        return name;
    }
}

std::string CRQZStopwatchDlg::ReadLogFile() {
    return ReadFileUpTo(m_platform, kLogFileName, std::string().max_size()).value_or(std::string());
}

void CRQZStopwatchDlg::RebuildSession(const JournalSession& journal, int64_t clockNow, int64_t utcNow) {
    m_quietPlatform.SetQuiet(true);
    m_clock.StartRebuild();
    m_sessionStartLocal = journal.firstPress;
    m_log.StartRebuild();
    for (const JournalRecord& record : journal.records) {
        ApplyJournalFields(record);
        RebuildEvent(record);
        if (&record == &journal.records.front()) m_trial.m_tSessionStart = journal.sessionStartMs;
    }
    RestartThroughDowntime(journal, clockNow, utcNow);
    m_clock.EndRebuild();
    m_quietPlatform.SetQuiet(false);
    // A press is journaled before it opens the log.
    const int logOpen = m_log.m_bLogOpen;
    ApplyJournalFields(journal.records.back());
    m_log.m_bLogOpen = logOpen;
}

// The tick before the event measured the lap that the event acted on; a
// journaled press was accepted, whatever the key lock says now.
void CRQZStopwatchDlg::RebuildEvent(const JournalRecord& record) {
    if (m_trial.m_nCurLap != 0) {
        m_clock.SetRebuildReading(m_trial.m_tLapStart + record.lapMs);
        OnTimer(0);
        m_tKeyLockUntilMs = 0;
    }
    m_clock.SetRebuildReading(record.clockMs);
    if (const auto command = CommandOf(record.event)) (this->*command)();
    if (record.line) m_gps.UseJournaledLine(*record.line);
}

// The clock restarts the running segment at every hour, also those that
// passed while the program was down; the journal gets each restart.
void CRQZStopwatchDlg::RestartThroughDowntime(const JournalSession& journal, int64_t clockNow, int64_t utcNow) {
    const int64_t rhythm = LastTakeTimeOf(journal).clockMs;
    for (int64_t at; (at = FirstTickFrom(m_trial.m_tLapStart + kHourMs, rhythm)) <= clockNow;) {
        JournalRecord restart = journal.records.back();
        restart.event = JournalEvent::HourRestart;
        restart.line.reset();  // only a line record carries a line
        restart.clockMs = at;
        restart.lapMs = at - m_trial.m_tLapStart;
        restart.utcMs = utcNow - (clockNow - at);
        RebuildEvent(restart);
        m_journal.Add(restart);
    }
}

void CRQZStopwatchDlg::ApplyJournalFields(const JournalRecord& record) {
    const JournalFieldPlaces places = JournalFieldsInPlace();
    for (size_t i = 0; i < kJournalFieldCount; ++i) *places[i] = record.fields[i];
    m_options.m_bLogging = m_options.m_bLoggingOn;
    m_options.m_bSoundOn = m_options.m_bSound != 0;
    SetWaitingTimeField(WaitingField::Minutes, record.waitMinutes);
    SetWaitingTimeField(WaitingField::Seconds, record.waitSeconds);
    ApplyCountdownControls();
    m_view.visible[IndexOf(Display::SecondsBar)] = m_options.m_bSecondsBar != 0;
    ShowControlStates();
}

// Appended to, without a new header: the remaining lines follow those on disk,
// after any that the crash kept from it. A session whose log is not open says
// so in the window, as it did before.
void CRQZStopwatchDlg::ReopenSessionLog(const std::string& logBefore) {
    const bool wasOpen = m_options.m_bLoggingOn && m_log.m_bLogOpen;
    m_log.m_bLogOpen = 0;
    if (!wasOpen) {
        if (m_options.m_bLoggingOn) m_log.SetWarning(kLogNotOpenedWarning);
        return;
    }
    if (!m_log.OpenForAppend()) return;
    const std::string missing = MissingFromLog(m_log.Rebuilt(), logBefore, SessionLogHeader(m_sessionStartLocal));
    if (!missing.empty()) m_log.WriteText(missing);
}

}  // namespace lapwatch
