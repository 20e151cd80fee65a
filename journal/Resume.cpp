// At start-up, a journal left by a session that did not end cleanly (a crash,
// a power cut, the process killed) offers to resume it. The session is rebuilt
// by running its journaled events through the stopwatch at their recorded
// clock readings, silently, and then goes on on the real clock: the segment
// that was running has been counting through the downtime.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/ControlIds.h"
#include "engine/Durations.h"
#include "engine/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "engine/Segments.h"

namespace lapwatch {
namespace {

using D = CRQZStopwatchDlg;

// The millisecond clock and the wall clock drift apart by far less over a
// day; a larger disagreement is a restart of the computer or a change of the
// system time.
constexpr int64_t kClockAgreementMs = 2000;
// The session's total time starts with the first press's own clock reading.
constexpr int64_t kSessionStartAfterFirstPressMs = 1000;

const char kUnreadable[] = "Sie ist unvollst\xE4ndig oder besch\xE4" "digt.";
const char kFromTheFuture[] = "Sie enth\xE4lt eine Zeit in der Zukunft.";
const char kOlderThanADay[] = "Die Messung ist \xE4lter als ein Tag.";
const char kNoSession[] = "Ihr Inhalt ergibt keine g\xFCltige Messung.";

std::string ReadWholeFile(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Null for a change of options: every record brings its options along.
void (D::*CommandOf(JournalEvent event))() {
    switch (event) {
    case JournalEvent::Options:
        return nullptr;
    case JournalEvent::Press:
        return &D::OnBnClickedStart;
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
// happened in one session: out of order, a correction with nothing to take
// back, a pause released that never began, a segment closed with more time
// than it ran, a lap or a session longer than a day, a restart or an option
// change before the first press.
int RunningSegmentOf(const JournalSession& journal) {
    int running = 0;
    bool paused = false;
    int64_t segmentStart[kSegmentCount + 1] = {};
    const JournalRecord* previous = nullptr;
    for (const JournalRecord& record : journal.records) {
        if (previous && (record.utcMs < previous->utcMs || record.clockMs < previous->clockMs)) return 0;
        if (record.lapMs < 0 || record.lapMs > kDayMs || record.clockMs - journal.records.front().clockMs > kDayMs)
            return 0;
        previous = &record;
        switch (record.event) {
        case JournalEvent::Press:
            if (running == kSegmentCount) return 0;
            if (running > 0 && record.lapMs > record.clockMs - segmentStart[running]) return 0;
            segmentStart[++running] = record.clockMs;
            paused = false;
            break;
        case JournalEvent::Correction:
            if (running < 2) return 0;
            --running;
            break;
        case JournalEvent::Pause:
            if (running == 0 || paused) return 0;
            paused = true;
            break;
        case JournalEvent::Release:
            if (!paused) return 0;
            paused = false;
            break;
        case JournalEvent::HourRestart:
        case JournalEvent::Options:
            if (running == 0) return 0;
            break;
        }
    }
    return running;
}

// Why the journal cannot be resumed; nothing when it can.
const char* ProblemOf(const JournalSession& journal, int64_t utcNow) {
    if (RunningSegmentOf(journal) == 0) return kNoSession;
    const int64_t firstClock = journal.records.front().clockMs;
    if (journal.sessionStartMs < firstClock || journal.sessionStartMs > firstClock + kSessionStartAfterFirstPressMs)
        return kNoSession;
    if (journal.records.back().utcMs > utcNow) return kFromTheFuture;
    if (utcNow - journal.records.front().utcMs > kDayMs) return kOlderThanADay;
    return nullptr;
}

struct Downtime {
    int64_t ms;
    bool clockTrusted;
};

// The millisecond clock measures the downtime best, as long as it ran on
// through it: it is 32 bits wide and wraps, so only its low bits are compared.
Downtime DowntimeSince(const JournalRecord& last, int64_t utcNow, int64_t clockNow) {
    const int64_t byWallClock = utcNow - last.utcMs;
    const int64_t byClock = static_cast<uint32_t>(static_cast<uint32_t>(clockNow) - static_cast<uint32_t>(last.clockMs));
    const bool agree = byClock - byWallClock <= kClockAgreementMs && byWallClock - byClock <= kClockAgreementMs;
    return agree ? Downtime{byClock, true} : Downtime{byWallClock, false};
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

}  // namespace

void CRQZStopwatchDlg::ResumeInterruptedSession() {
    if (!m_bJournalEnabled || !m_platform.FileExists(kJournalFileName)) return;
    JournalSession journal;
    const int64_t utcNow = m_platform.ReadUtcMs();
    const bool readable = ParseJournal(ReadWholeFile(kJournalFileName), journal);
    const char* problem = readable ? ProblemOf(journal, utcNow) : kUnreadable;
    if (problem) {
        m_platform.ShowMessage(std::string("Die nicht beendete Messung in \"") + kJournalFileName +
                                   "\" kann nicht fortgesetzt werden. " + problem + " Die Datei wurde in \"" +
                                   kJournalSetAsideName + "\" umbenannt.",
                               "Fehler", kMbIconError);
        SetJournalAside();
        return;
    }
    const int64_t clockNow = ReadTick();
    const Downtime downtime = DowntimeSince(journal.records.back(), utcNow, clockNow);
    if (!AskToResume(journal, downtime.clockTrusted)) {
        SetJournalAside();
        return;
    }
    // Rebuilt at these readings, the running segment has run through the
    // downtime and through the time the question stood open.
    const JournalSession rebased = Shifted(journal, clockNow - downtime.ms - journal.records.back().clockMs);
    m_journal.Create(JournalText(rebased));
    RebuildSession(rebased);
}

bool CRQZStopwatchDlg::AskToResume(const JournalSession& journal, bool clockTrusted) {
    const LocalDateTime& start = journal.firstPress;
    std::string question = Format("Eine Messung vom %02d.%02d.%d, %02d:%02d Uhr wurde nicht beendet (Segment %d l\xE4uft).",
                                  start.day, start.month, start.year, start.hour, start.minute,
                                  RunningSegmentOf(journal));
    if (journal.lastRecordCut) question += " Der letzte Tastendruck fehlt m\xF6glicherweise.";
    if (!clockTrusted)
        question += " Der Computer wurde neu gestartet oder seine Uhr verstellt: das laufende Segment wird nach der "
                    "Uhrzeit weitergez\xE4hlt.";
    return Confirm((question + " Fortsetzen?").c_str(), "Messung fortsetzen");
}

// One generation is kept, for a look at what went wrong.
void CRQZStopwatchDlg::SetJournalAside() {
    std::remove(kJournalSetAsideName);
    std::rename(kJournalFileName, kJournalSetAsideName);
}

void CRQZStopwatchDlg::RebuildSession(const JournalSession& journal) {
    m_quietPlatform.SetQuiet(true);
    m_bRebuilding = true;
    for (const JournalRecord& record : journal.records) {
        ApplyJournalFields(record);
        // The log holds the session's lines up to the crash already.
        m_bLoggingOn = 0;
        RebuildEvent(record);
        if (&record == &journal.records.front()) m_tSessionStart = journal.sessionStartMs;
    }
    m_bRebuilding = false;
    m_quietPlatform.SetQuiet(false);
    ApplyJournalFields(journal.records.back());
    ReopenSessionLog();
    // The ticks through the downtime would have measured the running segment;
    // until one has, the read-outs and a press would still use the rebuilt lap.
    OnTimer(0);
}

// The tick before the event measured the lap that the event acted on; a
// journaled press was accepted, whatever the key lock says now.
void CRQZStopwatchDlg::RebuildEvent(const JournalRecord& record) {
    if (m_nCurLap != 0) {
        m_tRebuildReading = m_tLapStart + record.lapMs;
        OnTimer(0);
        m_tKeyLockUntilMs = 0;
    }
    m_tRebuildReading = record.clockMs;
    if (const auto command = CommandOf(record.event)) (this->*command)();
}

void CRQZStopwatchDlg::ApplyJournalFields(const JournalRecord& record) {
    for (size_t i = 0; i < kJournalFieldCount; ++i) this->*kJournalFields[i].member = record.fields[i];
    m_bLogging = m_bLoggingOn;
    m_bSoundOn = m_bSound != 0;
    m_platform.SetSpinPos(kIdCountdownMinSpin, record.waitMinutes);
    m_platform.SetSpinPos(kIdCountdownSecSpin, record.waitSeconds);
    ApplyCountdownControls();
    m_platform.ShowItem(m_layout.secondsBar, m_bSecondsBar != 0);
}

// Appended to, without a new header: the remaining lines follow those on disk.
void CRQZStopwatchDlg::ReopenSessionLog() {
    const bool wasOpen = m_bLoggingOn && m_bLogOpen;
    m_bLogOpen = 0;
    if (wasOpen) OpenLogFileForAppend();
}

}  // namespace lapwatch
