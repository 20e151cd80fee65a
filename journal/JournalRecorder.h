#pragma once
// The session's crash protection: the journal of its events and, while GPS is
// on, the Prognose's trace beside it. Both files are written through as each
// event comes; a clean end removes them. A file that falls behind or fails is
// said in the window's caption, once when it changes.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/Platform.h"
#include "journal/PrognoseTrace.h"
#include "journal/SessionJournal.h"

namespace lapwatch {

class JournalRecorder {
public:
    JournalRecorder(Platform& platform, std::function<void()> warningsChanged)
        : m_platform(platform), m_journal(platform), m_trace(platform), m_warningsChanged(std::move(warningsChanged)) {}

    // The replay tool recomputes trials: it neither resumes nor leaves a journal.
    void Disable() { m_enabled = false; }
    bool IsEnabled() const { return m_enabled; }

    // A session's first event starts the journal afresh with its header, and
    // the trace when the Prognose runs.
    void Start(const std::string& header, const JournalRecord& record, bool traced);
    void Add(const JournalRecord& record);
    // The session ended cleanly: nothing is left to resume.
    void End(const JournalRecord& record);
    // A journal left by a session that ended cleanly is removed without a word.
    void Forget();
    // A resumed session's journal, in this run's clock readings.
    void Restart(const std::string& lines);
    // The program closes while the session runs: the files stay for the next start.
    void Close();
    // The disk failed these files after their writes had gone through.
    void TakeLateFailures(const std::vector<std::string>& names);

    // Written by the Prognose's feed.
    PrognoseTraceFile& Trace() { return m_trace; }

    // As the caption says them.
    bool IsJournalBehind() const { return !m_journal.IsUpToDate(); }
    bool HasTraceFailed() const { return m_trace.HasFailed(); }

    // Runs a write of either file: a change in what the caption says is said.
    template <typename Write>
    void Watching(Write write) {
        const std::pair<bool, bool> before{IsJournalBehind(), HasTraceFailed()};
        write();
        if (std::pair<bool, bool>{IsJournalBehind(), HasTraceFailed()} != before) m_warningsChanged();
    }

private:
    Platform& m_platform;
    JournalFile m_journal;
    PrognoseTraceFile m_trace;
    std::function<void()> m_warningsChanged;
    bool m_enabled = true;
};

}  // namespace lapwatch
