// Take-time: the operator's one action, pressed each time the car crosses the line.

#include <cstdlib>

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
    if (m_heldPress) return;
    const bool gps = m_gpsSettings.On();
    // In precise mode the press is timed by a reading at the press itself;
    // otherwise by what the last tick measured.
    const int64_t pressTick = m_bPrecise || gps ? ReadTick() : 0;
    if (gps && !m_bRebuilding && IsGuarded(TakeSource::Key, pressTick)) return;
    if (gps && HoldsPressNearLine(pressTick)) return;
    TakePress(m_bPrecise != 0, pressTick);
}

void CRQZStopwatchDlg::TakePress(bool precise, int64_t pressTick) {
    if (TakeTime(precise, pressTick) && m_gpsSettings.On()) NoteTake(TakeSource::Key, pressTick);
}

bool CRQZStopwatchDlg::TakeTime(bool precise, int64_t pressTick, JournalEvent journaledAs) {
    if (precise) TakeBackRestartAfter(pressTick);
    const int64_t lapMs = precise ? pressTick - m_tLapStart : m_tLapMs;
    if (IsRefusedByKeyLock(lapMs) || IsBounce()) return false;
    if (precise && m_nCurLap != 0) MeasureLapAt(pressTick);

    // A held press sounded at the press: the take that decides it is silent.
    if (m_bSoundOn && !m_heldPress) m_platform.PlaySoundAsync(kTakeTimeSound);
    m_view.enabled[IndexOf(Input::LogDelete)] = false;
    m_bPaused = 0;
    m_nNextBeep = 10;
    m_bPauseReady = true;
    m_strPauseLabel.clear();
    m_platform.StartTimer();
    // Precise segments tile the session: the reading that closes one starts the next.
    m_tLapStart = precise ? pressTick : ReadTick();
    m_tHoursDroppedMs = 0;
    m_view.enabled[IndexOf(Input::Logging)] = false;
    ++m_view.focusRequests;
    m_view.secondsBarPos = 0;
    ShowControlStates();
    StoreSegmentStart(precise);
    ClampCountdownSpins();
    if (m_nCurLap == 0) ReadSessionStartTime();
    RecordInJournal(journaledAs);

    if (m_nCurLap == 0) {
        if (m_bLoggingOn) OpenSessionLog();
        OpenGpsLog();
        m_strIntroLap = kRunningText;
        m_nPenTotal = 0;
        m_nDevTotal = 0;
    } else {
        CloseSegment(m_nLastLap, journaledAs);
        if (!IsLastSegment(m_nCurLap)) DisplayOf(m_nCurLap + 1) = kRunningText;
    }
    m_bAwaitingTick = true;
    Advance();
    Refresh();
    return true;
}

// A crossing is known only at the fix after it: one that came before the
// hour's restart closes the segment as it ran then, not a negative one.
void CRQZStopwatchDlg::TakeBackRestartAfter(int64_t pressTick) {
    if (pressTick >= m_tLapStart || m_tHoursDroppedMs == 0) return;
    m_tHoursDroppedMs -= m_tLapStart - m_tLapStartBeforeRestart;
    m_tLapStart = m_tLapStartBeforeRestart;
}

// A switch bounce or a double tap comes before the clock has measured the
// segment it would close; a real segment is never shorter than one tick.
bool CRQZStopwatchDlg::IsBounce() const { return m_nCurLap != 0 && m_bAwaitingTick; }

// A rebuild takes the journal's reading.
void CRQZStopwatchDlg::ReadSessionStartTime() {
    if (m_bRebuilding) return;
    if (!m_platform.LocalNow(m_sessionStartLocal)) m_sessionStartLocal = LocalDateTime{};
}

// A segment keeps its start so that a correction can resume it.
void CRQZStopwatchDlg::StoreSegmentStart(bool precise) {
    if (m_nCurLap == 0) {
        m_tSegmentStart[1] = m_tLapStart;
        m_tSessionStart = precise ? m_tLapStart : ReadTick();
    } else if (CanBeReopened(m_nCurLap + 1)) {
        m_tSegmentStart[m_nCurLap + 1] = m_tLapStart;
    }
}

// Closes with the time that the last tick measured, or in precise mode the
// reading at the press. The log line ends with the mark of its source.
void CRQZStopwatchDlg::CloseSegment(int number, JournalEvent takenBy) {
    const SegmentInfo& segment = SegmentNo(number);
    DisplayOf(number) = TimeText(m_nMin, m_nSec, m_nHund);
    if (m_bLoggingOn)
        WriteLog("%s", LogSegmentTime(number, m_nMin, m_nSec, m_nHund).c_str());

    switch (segment.kind) {
    case SegmentKind::Roaming:
        ComputeRoamingAverage(number == 1 ? kTrackKm : kTrackKm + kTrackKm);
        Refresh();
        if (IsLastSegment(number)) m_dRoamingMs = 0;
        break;
    case SegmentKind::SetTime: {
        const bool first = number == 2;
        (first ? m_nSetTime1 : m_nSetTime2) = m_nLapHundredths;
        (first ? m_tSetTime1Ms : m_tSetTime2Ms) = Low32(m_tLapMs);
        m_dTimedHundredths += m_nLapHundredths;
        break;
    }
    case SegmentKind::Confirmation:
        CloseConfirmationLap(number);
        if (IsLastTimedLap(number)) {
            ComputeTimedAverage();
            Refresh();
        }
        break;
    case SegmentKind::FuelLaps:
        break;
    }
    if (m_bLoggingOn) WriteLog("%s\n", LogMarkOf(takenBy));
}

// With a receiver, a segment that a press closed says so; one that a
// crossing closed has no mark. Without one, the log is as it always was.
const char* CRQZStopwatchDlg::LogMarkOf(JournalEvent takenBy) const {
    return m_gpsSettings.On() && takenBy == JournalEvent::Press ? kPressLogMark : "";
}

void CRQZStopwatchDlg::CloseConfirmationLap(int segmentNumber) {
    const ConfirmationLapInfo& lap = *ConfirmationLapOf(segmentNumber);
    const ConfirmationLapMembers& members = MembersOf(lap);
    const int deviation = this->*members.setTime - m_nLapHundredths;
    m_nDeviation = deviation;
    m_nLapDeviation[IndexOf(lap)] = deviation;
    m_dTimedHundredths += m_nLapHundredths;
    const int absolute = std::abs(deviation);

    // One penalty point per tenth of a second of deviation.
    m_nPenWhole = absolute / 10;
    m_nPenFrac = absolute % 10;
    this->*members.penalty = Format("%ld.%ld", long{m_nPenWhole}, long{m_nPenFrac});
    if (m_bLoggingOn)
        WriteLog("%s", LogPenalty(long{m_nPenWhole}, long{m_nPenFrac}).c_str());
    m_nPenTotal += absolute;
    m_nPenTotalWhole = m_nPenTotal / 10;
    m_nPenTotalFrac = m_nPenTotal % 10;
    m_strPenaltyTotal = Format("%ld.%ld", long{m_nPenTotalWhole}, long{m_nPenTotalFrac});
    Refresh();

    // The read-out shows lap time minus set time, so a fast lap reads negative.
    m_nDevSec = absolute / 100;
    m_nDevFrac = absolute % 100;
    const std::string deviationText = SignedHundredthsText(-deviation);
    this->*members.deviation = deviationText;
    if (m_bLoggingOn) WriteLog("%s", LogDeviation(deviationText).c_str());
    m_nDevTotal += absolute;
    m_nDevTotalSec = m_nDevTotal / 100;
    m_nDevTotalFrac = m_nDevTotal % 100;
    m_strDeviationTotal = Format("%ld.%02ld", long{m_nDevTotalSec}, long{m_nDevTotalFrac});
    Refresh();
}

void CRQZStopwatchDlg::Advance() {
    ++m_nCurLap;
    if (!IsLastSegment(m_nLastLap))
        ++m_nLastLap;
    else
        CompleteTrial();
}

}  // namespace lapwatch
