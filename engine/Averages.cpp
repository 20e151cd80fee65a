// The average speeds and the completion of a trial.

#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "trial/LogFormat.h"
#include "trial/Segments.h"

namespace lapwatch {

// A zero time gives an infinite speed, which reads ">500000" like any other
// implausible one.
std::string CRQZStopwatchDlg::AverageText(double kmh) const {
    if (m_bAveragesInvalid) return kNoAverageText;
    if (kmh < 500000) return Format("%.1f", kmh);
    return kImplausibleAverageText;
}

void CRQZStopwatchDlg::ComputeRoamingAverage(double roamingKm) {
    m_dRoamingMs += static_cast<double>(m_tLapMs);
    m_dRoamingSec = m_dRoamingMs / 1000;
    m_dRoamingKmPerSec = roamingKm / m_dRoamingSec;
    m_dRoamingKmh = m_dRoamingKmPerSec * 60 * 60;
    m_strAvgSpeedRoaming = AverageText(m_dRoamingKmh);
}

// From here on m_dTimedHundredths holds seconds.
void CRQZStopwatchDlg::ComputeTimedAverage() {
    m_dTimedHundredths = m_dTimedHundredths / 100;
    m_dTimedKmPerSec = kTimedKm / m_dTimedHundredths;
    m_dTimedKmh = m_dTimedKmPerSec * 60 * 60;
    m_strAvgSpeedTimed = AverageText(m_dTimedKmh);
}

// The announcement comes when the stopwatch is idle again.
void CRQZStopwatchDlg::CompleteTrial() {
    if (m_bLoggingOn) WriteLogSummary();
    ZeroLapValues();
    m_strClock = TimeText(0, 0, 0);
    EndSession();
    m_platform.ShowMessage("Alle Zeiten genommen. RQZ beendet!", "Erfolg!", kMbOk);
}

}  // namespace lapwatch
