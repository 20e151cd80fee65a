#pragma once
// The trial as numbers: the running segment and its clock, the segments'
// starts, the set times, the deviations and penalties, and the averages.
// Pure: the caller reads the clock and hands the reading in, and writes the
// read-outs, the log and the journal from what it finds here.
//
// The members keep the names the stopwatch always gave them; the tests read
// them by those names.

#include <cstdint>
#include <string>

#include "trial/Segments.h"

namespace lapwatch {

class TrialState {
public:
    // ---- The running segment's clock ----
    // The running segment's time at the reading, in its parts.
    void MeasureAt(int64_t tick);
    // The session's time at the reading.
    void MeasureSession(int64_t tick);
    // The trial's limit on the total driving time is reached.
    bool IsDrivingTimeExceeded() const;
    // A segment an hour long starts again from zero at the reading.
    void RestartSegmentAt(int64_t reading);
    // A precise press timed before the hour's restart closes the segment as it ran then.
    void TakeBackRestartAfter(int64_t pressTick);
    // A switch bounce or a double tap: no tick has measured the segment it would close.
    bool IsBounce() const { return m_nCurLap != 0 && m_bAwaitingTick; }
    void TickCame() { m_bAwaitingTick = false; }
    // The segment's time since its real start, across the hour's restarts.
    int64_t WholeSegmentMs(int64_t lapMs) const { return lapMs + m_tHoursDroppedMs; }
    int64_t SegmentStartBeforeRestarts() const { return m_tLapStart - m_tHoursDroppedMs; }

    // ---- Take-time ----
    // The segment that the take opens starts at the reading.
    void StartSegment(int64_t lapStart);
    // Kept so that a correction can resume the segment; the first take also
    // starts the session at its reading.
    void StoreSegmentStart(int64_t sessionStart);
    // The press that closed a segment moves the trial on; true when it was the
    // last. No tick has measured the next segment yet.
    bool Advance();
    // Takes back the last take: the segment closed last runs on from its own
    // start. The number of the reopened segment, or 0 when no segment has
    // closed. The averages are invalid either way: the reopened segment's time
    // stays in their sums.
    int Reopen();

    // ---- Scores ----
    void StartScores();
    // The set-time lap `segment` (2 or 7) closes with the measured time.
    void CloseSetTimeLap(int segment);
    // The lap closes with the measured time: its deviation, its penalty and the totals.
    void CloseConfirmationLap(const ConfirmationLapInfo& lap);
    // A roaming segment of `km` closes with the measured time.
    void AddRoaming(double km);
    // The timed laps are all closed.
    void TakeTimedAverage();
    std::string AverageText(double kmh) const;
    // The set time a confirmation lap is scored against, in hundredths and in milliseconds.
    int SetTimeOf(const ConfirmationLapInfo& lap) const;
    int SetTimeMsOf(const ConfirmationLapInfo& lap) const;

    // ---- The end of a session ----
    // The session's sums, zeroed.
    void EndSession();
    // Left behind, they would close the next session's first segment.
    void ZeroLap();

    // ---- The running segment ----
    int m_nCurLap = 0;   // the running segment, 0 without a session
    int m_nLastLap = 0;  // the segment closed last
    bool m_bAwaitingTick = false;  // no tick since the last accepted press
    int64_t m_tLapStart = 0;
    // What the clock's hour restarts dropped from the running segment: the key
    // lock judges the segment's whole time since its real start.
    int64_t m_tHoursDroppedMs = 0;
    int64_t m_tLapStartBeforeRestart = 0;  // for a crossing timed before the restart
    int64_t m_tNow = 0;
    int64_t m_tLapMs = 0;
    int m_nMin = 0;
    int m_nSec = 0;
    int m_nHund = 0;
    int m_nLapHundredths = 0;
    int64_t m_tSessionStart = 0;
    int64_t m_tSessionNow = 0;
    int m_nSessionHundredths = 0;
    int64_t m_tSegmentStart[11] = {};  // by segment number 1 to 10

    // ---- Scores ----
    int m_nLapDeviation[kConfirmationLapCount] = {};  // 1A, 2A, 3A, 1B, 2B, 3B
    int m_nSetTime1 = 0;
    int m_nSetTime2 = 0;
    int m_tSetTime1Ms = 0;
    int m_tSetTime2Ms = 0;

    int m_nDeviation = 0;
    int m_nPenWhole = 0;
    int m_nPenFrac = 0;
    int m_nDevSec = 0;
    int m_nDevFrac = 0;
    int m_nPenTotalWhole = 0;
    int m_nPenTotalFrac = 0;
    int m_nDevTotalSec = 0;
    int m_nDevTotalFrac = 0;
    int m_nPenTotal = 0;
    int m_nDevTotal = 0;

    // ---- Averages ----
    double m_dTimedHundredths = 0.0;  // seconds once the timed average is taken
    double m_dRoamingMs = 0.0;
    bool m_bAveragesInvalid = false;
    double m_dRoamingSec = 0.0;
    double m_dRoamingKmPerSec = 0.0;
    double m_dRoamingKmh = 0.0;
    double m_dTimedKmPerSec = 0.0;
    double m_dTimedKmh = 0.0;
};

}  // namespace lapwatch
