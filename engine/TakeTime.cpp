// Take-time: the operator's one action, pressed each time the car crosses the line.

#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "engine/SegmentMembers.h"
#include "base/SoundFiles.h"
#include "log/SessionLog.h"

namespace lapwatch {

const char kTakeTimeSound[] = "stop.wav";

// A journaled press was accepted: the rebuild runs it past the guard window.
// A press while another waits for its fix is that press bouncing.
void CRQZStopwatchDlg::OnBnClickedStart() {
    if (m_gps.IsPressHeld()) return;
    const bool gps = m_gps.IsOn();
    // In precise mode the press is timed by a reading at the press itself;
    // otherwise by what the last tick measured.
    const int64_t pressTick = m_options.m_bPrecise || gps ? ReadTick() : 0;
    if (gps && m_gps.KeepsPressBack(pressTick)) return;
    TakePress(m_options.m_bPrecise != 0, pressTick);
}

void CRQZStopwatchDlg::TakePress(bool precise, int64_t pressTick) {
    if (TakeTime(precise, pressTick) && m_gps.IsOn()) m_gps.NotePress(pressTick);
}

bool CRQZStopwatchDlg::TakeTime(bool precise, int64_t pressTick, JournalEvent journaledAs) {
    if (precise) m_trial.TakeBackRestartAfter(pressTick);
    const int64_t lapMs = precise ? pressTick - m_trial.m_tLapStart : m_trial.m_tLapMs;
    if (IsRefusedByKeyLock(lapMs) || m_trial.IsBounce()) return false;
    if (precise && m_trial.m_nCurLap != 0) m_trial.MeasureAt(pressTick);

    // A held press sounded at the press: the take that decides it is silent.
    if (m_options.m_bSoundOn && !m_gps.IsPressHeld()) m_platform.PlaySoundAsync(kTakeTimeSound);
    m_view.enabled[IndexOf(Input::LogDelete)] = false;
    m_bPaused = 0;
    m_nNextBeep = 10;
    m_bPauseReady = true;
    m_strPauseLabel.clear();
    m_platform.StartTimer();
    // Precise segments tile the session: the reading that closes one starts the next.
    m_trial.StartSegment(precise ? pressTick : ReadTick());
    m_view.enabled[IndexOf(Input::Logging)] = false;
    ++m_view.focusRequests;
    m_view.secondsBarPos = 0;
    ShowControlStates();
    m_trial.StoreSegmentStart(m_trial.m_nCurLap == 0 && !precise ? ReadTick() : m_trial.m_tLapStart);
    ClampCountdownSpins();
    if (m_trial.m_nCurLap == 0) ReadSessionStartTime();
    RecordInJournal(journaledAs);

    if (m_trial.m_nCurLap == 0) {
        if (m_options.m_bLoggingOn) m_log.Open(m_sessionStartLocal);
        OpenGpsLog();
        m_strIntroLap = kRunningText;
        m_trial.StartScores();
    } else {
        CloseSegment(m_trial.m_nLastLap, journaledAs);
        if (!IsLastSegment(m_trial.m_nCurLap)) DisplayOf(m_trial.m_nCurLap + 1) = kRunningText;
    }
    if (m_trial.Advance()) CompleteTrial();
    Refresh();
    return true;
}

// A rebuild takes the journal's reading.
void CRQZStopwatchDlg::ReadSessionStartTime() {
    if (m_clock.IsRebuilding()) return;
    if (!m_platform.LocalNow(m_sessionStartLocal)) m_sessionStartLocal = LocalDateTime{};
}

// Closes with the time that the last tick measured, or in precise mode the
// reading at the press. The log line ends with the mark of its source.
void CRQZStopwatchDlg::CloseSegment(int number, JournalEvent takenBy) {
    const SegmentInfo& segment = SegmentNo(number);
    DisplayOf(number) = TimeText(m_trial.m_nMin, m_trial.m_nSec, m_trial.m_nHund);
    if (m_options.m_bLoggingOn)
        m_log.Write("%s", LogSegmentTime(number, m_trial.m_nMin, m_trial.m_nSec, m_trial.m_nHund).c_str());

    switch (segment.kind) {
    case SegmentKind::Roaming:
        m_trial.AddRoaming(number == 1 ? kTrackKm : kTrackKm + kTrackKm);
        m_strAvgSpeedRoaming = m_trial.AverageText(m_trial.m_dRoamingKmh);
        Refresh();
        if (IsLastSegment(number)) m_trial.m_dRoamingMs = 0;
        break;
    case SegmentKind::SetTime:
        m_trial.CloseSetTimeLap(number);
        break;
    case SegmentKind::Confirmation:
        CloseConfirmationLap(number);
        if (IsLastTimedLap(number)) {
            m_trial.TakeTimedAverage();
            m_strAvgSpeedTimed = m_trial.AverageText(m_trial.m_dTimedKmh);
            Refresh();
        }
        break;
    case SegmentKind::FuelLaps:
        break;
    }
    if (m_options.m_bLoggingOn) m_log.Write("%s\n", LogMarkOf(takenBy));
}

// With a receiver, a segment that a press closed says so; one that a
// crossing closed has no mark. Without one, the log is as it always was.
const char* CRQZStopwatchDlg::LogMarkOf(JournalEvent takenBy) const {
    return m_gps.IsOn() && takenBy == JournalEvent::Press ? kPressLogMark : "";
}

// The trial scores the lap; the read-outs and the log show its penalty, then its deviation.
void CRQZStopwatchDlg::CloseConfirmationLap(int segmentNumber) {
    const ConfirmationLapInfo& lap = *ConfirmationLapOf(segmentNumber);
    const ConfirmationLapMembers& members = MembersOf(lap);
    m_trial.CloseConfirmationLap(lap);
    const TrialState& t = m_trial;

    this->*members.penalty = Format("%ld.%ld", long{t.m_nPenWhole}, long{t.m_nPenFrac});
    if (m_options.m_bLoggingOn) m_log.Write("%s", LogPenalty(long{t.m_nPenWhole}, long{t.m_nPenFrac}).c_str());
    m_strPenaltyTotal = Format("%ld.%ld", long{t.m_nPenTotalWhole}, long{t.m_nPenTotalFrac});
    Refresh();

    // The read-out shows lap time minus set time, so a fast lap reads negative.
    const std::string deviationText = SignedHundredthsText(-t.m_nDeviation);
    this->*members.deviation = deviationText;
    if (m_options.m_bLoggingOn) m_log.Write("%s", LogDeviation(deviationText).c_str());
    m_strDeviationTotal = Format("%ld.%02ld", long{t.m_nDevTotalSec}, long{t.m_nDevTotalFrac});
    Refresh();
}

}  // namespace lapwatch
