// The owner's side of the GPS take-time (gpstake/GpsTakeTime.h): the settings
// read at start-up, the order in which a sentence reaches the parts, and what
// the take-time asks of the stopwatch.

#include "engine/RQZStopwatchDlg.h"
#include "gps/ReceiverLink.h"
#include "settings/Settings.h"

namespace lapwatch {

void CRQZStopwatchDlg::LoadGpsSettings() {
    std::vector<GpsSettingProblem> problems;
    const GpsSettings settings = ReadGpsSettings(
        [this](const char* key) { return ReadProfileValue(kGpsSection, key, ""); }, problems,
        m_gps.IsRecordedDrive());
    if (!problems.empty())
        m_platform.ShowMessage(GpsSettingProblemsText(problems, kSettingsFileName), kSettingsFileName, kMbIconError);
    m_gps.Load(settings);
    if (!m_gps.IsOn()) return;
    m_prognoseFeed.Enable();
    ShowWarnings();
}

// The sentence is kept in the log, then taken by the receiver's timing, then
// fed to the Prognose; the caption follows.
void CRQZStopwatchDlg::OnGpsSentence(std::string_view sentence, uint32_t arrivalClock) {
    if (!m_gps.Timing()) return;
    // The stamp was taken on the reader's thread, before the last reading here
    // perhaps: it is counted back from now rather than widened, which would
    // take an older reading for the clock's wrap.
    const uint32_t nowClock = m_platform.ReadClock();
    const int64_t arrivalTick = m_clock.Widen(nowClock) - int64_t{static_cast<uint32_t>(nowClock - arrivalClock)};
    if (m_trial.m_nCurLap != 0) m_log.AddSentence(sentence, arrivalTick);
    m_gps.AddSentence(sentence, arrivalTick);
    FeedPrognose();
    const int64_t nowTick = ReadTick();
    m_gps.ShowStateIfChanged(nowTick);
    m_log.WriteGpsIfDue(nowTick);
}

bool CRQZStopwatchDlg::TakeTimeAt(int64_t tick, JournalEvent takenAs) { return TakeTime(true, tick, takenAs); }

void CRQZStopwatchDlg::SaveLineSetByPress() { SaveLine(); }

}  // namespace lapwatch
