/*
 * Replays the records in order on one TrialState and stops at the first that does not fit. Each
 * record must pass the clock and day checks before its event is applied. Take-times go through
 * Take; the other events are judged by the running segment and the pause flag that earlier records
 * left.
 */
#include "journal/JournalCheck.h"

#include <algorithm>
#include <cstdint>

#include "base/Durations.h"

namespace lapwatch {
namespace {

bool IsWithinADay(const JournalRecord& record, const JournalRecord& first) {
    return record.lapMs >= 0 && record.lapMs <= kDayMs && record.clockMs - first.clockMs <= kDayMs;
}

// A take-time closes the running segment with the time it ran, and cannot
// complete the trial: a completed trial leaves no journal.
bool Take(TrialState& trial, const JournalRecord& record) {
    const bool running = trial.m_nCurLap != 0;
    if (record.event == JournalEvent::Crossing && !running) return false;
    if (IsLastSegment(trial.m_nCurLap)) return false;
    // With a segment start of 10000 and a clock of 70000, a lap of 60000 passes and 60001 is
    // refused.
    if (running && (record.lapMs == 0 || trial.SegmentStartBeforeRestarts() + record.lapMs > record.clockMs))
        return false;
    trial.StartSegment(record.clockMs);
    trial.StoreSegmentStart(record.clockMs);
    trial.Advance();
    return true;
}

}  // namespace

std::optional<TrialState> ReplayedTrial(const JournalSession& journal) {
    TrialState trial;
    bool paused = false;
    std::optional<int64_t> latestClock;
    for (const JournalRecord& record : journal.records) {
        if (latestClock && record.clockMs < *latestClock && !IsTakeTime(record.event)) return std::nullopt;
        if (!IsWithinADay(record, journal.records.front())) return std::nullopt;
        // The maximum keeps a take-time dated back from lowering the bar: after 5000 and a
        // crossing at 4800, a pause at 4900 is still refused.
        latestClock = std::max(latestClock.value_or(record.clockMs), record.clockMs);
        const bool running = trial.m_nCurLap != 0;
        switch (record.event) {
        case JournalEvent::Press:
        case JournalEvent::Crossing:
            if (!Take(trial, record)) return std::nullopt;
            // A take-time also ends a pause, so a release after it needs a new pause first.
            paused = false;
            break;
        case JournalEvent::Correction:
            if (trial.Reopen() == 0) return std::nullopt;
            break;
        case JournalEvent::HourRestart:
            if (!running) return std::nullopt;
            trial.RestartSegmentAt(record.clockMs);
            break;
        case JournalEvent::Pause:
            if (!running || paused) return std::nullopt;
            paused = true;
            break;
        case JournalEvent::Release:
            if (!paused) return std::nullopt;
            paused = false;
            break;
        case JournalEvent::Options:
        case JournalEvent::WaitingTime:
        case JournalEvent::PassedCrossing:
        case JournalEvent::Line:
            if (!running) return std::nullopt;
            break;
        // ProblemOf looks for a closing End record before it uses this result, so an ended session
        // is still told apart from a broken one.
        case JournalEvent::End:
            return std::nullopt;
        }
    }
    return trial;
}

}  // namespace lapwatch
