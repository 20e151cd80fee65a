#pragma once
// The session journal: from the first press of a session to its end, every
// event that shapes the session is a line in "stopwatch.session", on the disk
// before the next event, so that a session cut short by a crash or a power cut
// can be rebuilt exactly. Times shown, totals and averages are not stored;
// they follow from the events.
//
//   lapwatch-journal 1
//   session 17.12.2026 09:42 start=5000
//   press utc=1797500520000 clock=5000 lap=0 wait=13:00 logging=1 ...
//   pause utc=1797500583120 clock=68120 lap=63110 wait=13:00 logging=1 ...
//   line utc=... precise=0 line=50.33561234567,6.94751234567,50.33612345678,6.94791234567

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "gps/GpsSettings.h"
#include "records/RecordFile.h"

namespace lapwatch {


extern const char kJournalFileName[];
// The caption's warning while the journal cannot be written.
extern const char kJournalNotWrittenWarning[];

// Where a journal that is not resumed is kept: "stopwatch.session.old" first,
// then "stopwatch.session.old2", "...old3" and on, so none replaces another.
std::string SetAsideName(int generation);


// HourRestart: the clock started an hour-long segment again from zero.
// Options: the operator switched an option; the record holds them all.
// End: the session ended cleanly; a journal that ends so is never resumed.
// WaitingTime: the operator changed the waiting time, which every record holds.
// Crossing: a take-time at the car's crossing of the line, timed from the
// receiver; it comes when the fix after the line has come, so its clock may
// lie before that of the record written just before it.
// PassedCrossing: a crossing the fuel laps passed over.
// Line: a press set the timing line, which the record holds.
enum class JournalEvent {
    Press,
    Correction,
    Pause,
    Release,
    HourRestart,
    Options,
    End,
    WaitingTime,
    Crossing,
    PassedCrossing,
    Line
};

// A press or a crossing: each closes a segment and starts the next.
inline bool IsTakeTime(JournalEvent event) { return event == JournalEvent::Press || event == JournalEvent::Crossing; }

// A value of the stopwatch that shapes the session (its options, whether the
// log is open and the state of the sound cues), with the values a journal may
// hold for it. The stopwatch knows where each lives, in this order.
struct JournalField {
    const char* name;
    int min;
    int max;
};
constexpr std::size_t kJournalFieldCount = 12;
extern const JournalField kJournalFields[kJournalFieldCount];
// Whether the session was logged: the resume compares the log with the journal.
constexpr std::size_t kJournalFieldLogging = 0;

struct JournalRecord {
    JournalEvent event = JournalEvent::Press;
    int64_t utcMs = 0;
    // The core's millisecond clock at the event; for a press the new segment's start.
    int64_t clockMs = 0;
    // The lap time the event acted on; for a press the one that closed the segment before.
    int64_t lapMs = 0;
    int waitMinutes = 0;
    int waitSeconds = 0;
    std::array<int, kJournalFieldCount> fields{};  // by kJournalFields
    std::optional<TimingLineEnds> line;            // a Line's, and only a Line's
};

struct JournalSession {
    LocalDateTime firstPress;    // local date and time, as the log header has them
    int64_t sessionStartMs = 0;  // the core's clock where the session's total time starts
    std::vector<JournalRecord> records;
    bool lastRecordCut = false;  // a last line that the crash cut off was dropped
};

std::string FormatJournalHeader(const LocalDateTime& firstPress, int64_t sessionStartMs);
std::string FormatJournalRecord(const JournalRecord& record);
// False when the text is not a journal. Only the last line may be cut off or
// unreadable: it is dropped, and the session says so.
bool ParseJournal(const std::string& text, JournalSession& session);

// The journal file of the running session. Every line is kept, so that after
// a write that failed the next event can write the file whole again.
class JournalFile {
public:
    explicit JournalFile(Platform& platform) : m_file(platform, kJournalFileName, RecordDurability::Disk) {}

    // Starts the file afresh with the given lines.
    void Create(const std::string& lines);
    // Nothing while no session is journaled.
    void Append(const std::string& line);
    // The session has ended cleanly: the end line first, so that a file that
    // cannot be removed (held open by another program) is never resumed.
    void End(const std::string& endLine);
    // The program closes while the session runs: the file stays for the next start.
    void Close() { m_file.Close(); }
    // The lines written before did not reach the disk after all.
    void FailedLate();
    // False while the file misses a line that could not be written.
    bool IsUpToDate() const { return !m_file.HasFailed(); }

private:
    RecordFile m_file;
    std::string m_lines;
};

}  // namespace lapwatch
