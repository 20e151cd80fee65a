#include "journal/JournalRecorder.h"

namespace lapwatch {

void JournalRecorder::Start(const std::string& header, const JournalRecord& record, bool traced) {
    Watching([&] {
        m_journal.Create(header + FormatJournalRecord(record));
        if (traced) m_trace.Create(record.utcMs);
    });
}

void JournalRecorder::Add(const JournalRecord& record) {
    Watching([&] { m_journal.Append(FormatJournalRecord(record)); });
}

void JournalRecorder::End(const JournalRecord& record) {
    Watching([&] {
        m_journal.End(FormatJournalRecord(record));
        m_trace.End();
    });
}

void JournalRecorder::Forget() {
    m_platform.RemoveFile(kJournalFileName);
    m_trace.End();
}

void JournalRecorder::Restart(const std::string& lines) { m_journal.Create(lines); }

void JournalRecorder::Close() {
    m_journal.Close();
    m_trace.Close();
}

// A journal the disk failed is written whole again at once, a trace it failed
// is given up, as when the write itself fails.
void JournalRecorder::TakeLateFailures(const std::vector<std::string>& names) {
    if (names.empty()) return;
    Watching([&] {
        for (const std::string& name : names) {
            if (name == kJournalFileName) m_journal.FailedLate();
            if (name == kTraceFileName) m_trace.FailedLate();
        }
    });
}

}  // namespace lapwatch
