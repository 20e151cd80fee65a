/*
 * Keeps the trial's clock, position and scores as plain numbers computed from the readings passed
 * in. MeasureAt must run before a segment is closed, because the closing methods score the time it
 * left in the members. StartSegment comes before StoreSegmentStart, which saves the new start
 * under the number Advance is about to reach. Reopen later uses these saved starts and deviations
 * to undo a take.
 */
#include "trial/TrialState.h"

#include <cstdlib>

#include "base/Format.h"
#include "base/WideClock.h"
#include "trial/LogFormat.h"
#include "trial/TrialLimits.h"

namespace lapwatch {

void TrialState::MeasureAt(int64_t tick) {
    m_tNow = tick;
    m_tLapMs = m_tNow - m_tLapStart;
    // The parts are cut, not rounded: 768200 ms gives 20 hundredths, 48 seconds and 12 minutes,
    // and 76820 lap hundredths. Minutes are not wrapped at 60.
    m_nHund = Low32(m_tLapMs / 10) % 100;
    m_nSec = Low32(m_tLapMs / 1000) % 60;
    m_nMin = Low32(m_tLapMs / 60000);
    m_nLapHundredths = Low32(m_tLapMs) / 10;
}

void TrialState::MeasureSession(int64_t tick) {
    m_tSessionNow = tick;
    m_nSessionHundredths = Low32(m_tSessionNow - m_tSessionStart) / 10;
}

// Whole minutes count, so the limit is reached with the first total time that
// shows it.
bool TrialState::IsDrivingTimeExceeded() const {
    constexpr int kHundredthsPerMinute = 6000;
    // 1199999 hundredths divide to 199 minutes and stay under the limit; 1200000 reach 200.
    return m_nSessionHundredths / kHundredthsPerMinute >= kDrivingTimeLimitMinutes;
}

void TrialState::RestartSegmentAt(int64_t reading) {
    // The old start must be saved and its time added to the dropped sum before it is overwritten.
    m_tLapStartBeforeRestart = m_tLapStart;
    m_tHoursDroppedMs += reading - m_tLapStart;
    m_tLapStart = reading;
}

// A crossing is known only at the fix after it: one that came before the
// hour's restart closes the segment as it ran then, not a negative one.
void TrialState::TakeBackRestartAfter(int64_t pressTick) {
    // Zero dropped time means the segment has had no restart to take back. Only the latest restart
    // is undone, as only one earlier start is kept.
    if (pressTick >= m_tLapStart || m_tHoursDroppedMs == 0) return;
    m_tHoursDroppedMs -= m_tLapStart - m_tLapStartBeforeRestart;
    m_tLapStart = m_tLapStartBeforeRestart;
}

void TrialState::StartSegment(int64_t lapStart) {
    m_tLapStart = lapStart;
    m_tHoursDroppedMs = 0;
}

void TrialState::StoreSegmentStart(int64_t sessionStart) {
    if (m_nCurLap == 0) {
        m_tSegmentStart[1] = m_tLapStart;
        m_tSessionStart = sessionStart;
    } else if (CanBeReopened(m_nCurLap + 1)) {
        m_tSegmentStart[m_nCurLap + 1] = m_tLapStart;
    }
}

bool TrialState::Advance() {
    m_bAwaitingTick = true;
    ++m_nCurLap;
    // From 0 both counters rise together to 11. The twelfth call raises m_nCurLap to 12, leaves
    // m_nLastLap at 11 and returns true.
    if (IsLastSegment(m_nLastLap)) return true;
    ++m_nLastLap;
    return false;
}

int TrialState::Reopen() {
    m_bAveragesInvalid = true;
    const int running = m_nCurLap;
    if (!IsCorrectionPossible(running)) return 0;
    const int reopened = running - 1;
    if (const ConfirmationLapInfo* lap = ConfirmationLapOf(reopened)) {
        // Both totals grew by this lap's absolute deviation when it closed, so the same amount
        // comes off before the lap is scored again.
        const int absolute = std::abs(m_nLapDeviation[IndexOf(*lap)]);
        m_nPenTotal -= absolute;
        m_nDevTotal -= absolute;
    }
    --m_nLastLap;
    m_nCurLap = reopened;
    StartSegment(m_tSegmentStart[reopened]);
    return reopened;
}

void TrialState::StartScores() {
    m_nPenTotal = 0;
    m_nDevTotal = 0;
}

void TrialState::CloseSetTimeLap(int segment) {
    // An empty result does not equal 0, so any segment other than the first set lap fills the
    // second set time.
    const bool first = SetLapIndexOf(segment) == 0;
    (first ? m_nSetTime1 : m_nSetTime2) = m_nLapHundredths;
    (first ? m_tSetTime1Ms : m_tSetTime2Ms) = Low32(m_tLapMs);
    m_dTimedHundredths += m_nLapHundredths;
}

void TrialState::CloseConfirmationLap(const ConfirmationLapInfo& lap) {
    // The set lap must have closed already. A set time of 76820 and a lap of 76905 give -85: 8.5
    // points, and 0 seconds 85 hundredths.
    const int deviation = SetTimeOf(lap) - m_nLapHundredths;
    m_nDeviation = deviation;
    m_nLapDeviation[IndexOf(lap)] = deviation;
    m_dTimedHundredths += m_nLapHundredths;
    const int absolute = std::abs(deviation);

    // One penalty point per tenth of a second of deviation.
    m_nPenWhole = absolute / 10;
    m_nPenFrac = absolute % 10;
    m_nPenTotal += absolute;
    m_nPenTotalWhole = m_nPenTotal / 10;
    m_nPenTotalFrac = m_nPenTotal % 10;

    m_nDevSec = absolute / 100;
    m_nDevFrac = absolute % 100;
    m_nDevTotal += absolute;
    m_nDevTotalSec = m_nDevTotal / 100;
    m_nDevTotalFrac = m_nDevTotal % 100;
}

void TrialState::AddRoaming(double km) {
    m_dRoamingMs += static_cast<double>(m_tLapMs);
    m_dRoamingSec = m_dRoamingMs / 1000;
    m_dRoamingKmPerSec = km / m_dRoamingSec;
    m_dRoamingKmh = m_dRoamingKmPerSec * 60 * 60;
}

// From here on m_dTimedHundredths holds seconds.
void TrialState::TakeTimedAverage() {
    // Converted in place, so a second call in one session would divide again. Eight laps of 76820
    // hundredths make 6145.6 seconds, and 166.4 km over them is about 97.5 km/h.
    m_dTimedHundredths = m_dTimedHundredths / 100;
    m_dTimedKmPerSec = kTimedKm / m_dTimedHundredths;
    m_dTimedKmh = m_dTimedKmPerSec * 60 * 60;
}

// A zero time gives an infinite speed, which reads ">500000" like any other
// implausible one.
std::string TrialState::AverageText(double kmh) const {
    if (m_bAveragesInvalid) return kNoAverageText;
    if (kmh < 500000) return Format("%.1f", kmh);
    return kImplausibleAverageText;
}

int TrialState::SetTimeOf(const ConfirmationLapInfo& lap) const {
    return SetLapIndexOf(lap.setLapSegment) == 0 ? m_nSetTime1 : m_nSetTime2;
}

int TrialState::SetTimeMsOf(const ConfirmationLapInfo& lap) const {
    return SetLapIndexOf(lap.setLapSegment) == 0 ? m_tSetTime1Ms : m_tSetTime2Ms;
}

// Set times, single deviations, segment starts and the split read-out values stay as they were.
// The pending-tick flag stays too, but IsBounce ignores it while m_nCurLap is 0.
void TrialState::EndSession() {
    m_dTimedHundredths = 0;
    m_dRoamingMs = 0;
    m_dTimedKmPerSec = 0;
    m_dTimedKmh = 0;
    m_nCurLap = 0;
    m_nLastLap = 0;
    m_nPenTotal = 0;
    m_nDevTotal = 0;
    m_bAveragesInvalid = false;
}

void TrialState::ZeroLap() {
    m_tLapMs = 0;
    m_nLapHundredths = 0;
    m_nHund = 0;
    m_nMin = 0;
    m_nSec = 0;
}

}  // namespace lapwatch
