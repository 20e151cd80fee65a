// The average speeds and the completion of a trial.

#include "engine/Format.h"
#include "engine/RQZStopwatchDlg.h"

namespace lapwatch {

// A zero time gives an infinite speed, which reads ">500000" like any other
// implausible one.
std::string CRQZStopwatchDlg::AverageText(double kmh) const {
    if (m_bAveragesInvalid) return "N/A";
    if (kmh < 500000) return Format("%.1f", kmh);
    return ">500000";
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
    m_dTimedKmPerSec = m_dTimedKm / m_dTimedHundredths;
    m_dTimedKmh = m_dTimedKmPerSec * 60 * 60;
    m_strAvgSpeedTimed = AverageText(m_dTimedKmh);
}

void CRQZStopwatchDlg::CompleteTrial() {
    if (m_bLoggingOn) WriteLogSummary();
    EndSessionJournal();
    m_dTimedKmh = 0;
    m_dTimedKmPerSec = 0;
    m_nCurLap = 0;
    m_nLastLap = 0;
    m_platform.StopTimer();
    ZeroLapValues();
    m_nPenTotal = 0;
    m_nDevTotal = 0;
    m_strClock = TimeText(0, 0, 0);
    Refresh();
    m_dTimedHundredths = 0;
    m_bAveragesInvalid = false;
    m_platform.ShowMessage("Alle Zeiten genommen. RQZ beendet!", "Erfolg!", kMbOk);
    CloseSessionLog();
    EnableIdleControls();
}

}  // namespace lapwatch
