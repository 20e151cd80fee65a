// Hands-free take-time: the car's crossing of the line, timed from a GPS
// receiver, takes time as a precise press at the crossing instant would, with
// the key lock, bounce guard, completion, questions and sounds of a press.

#include <algorithm>
#include <limits>

#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"
#include "base/SoundFiles.h"
#include "gps/GpsTiming.h"
#include "gps/ReceiverLink.h"
#include "settings/Settings.h"

namespace lapwatch {

const char kGpsLostSound[] = "gpsweg.wav";
const char kGpsBackSound[] = "gpsda.wav";

void CRQZStopwatchDlg::LoadGpsSettings() {
    std::vector<GpsSettingProblem> problems;
    m_gpsSettings = ReadGpsSettings(
        [this](const char* key) { return ReadProfileValue(kGpsSection, key, ""); }, problems,
        m_bRecordedDrive);
    if (!problems.empty())
        m_platform.ShowMessage(GpsSettingProblemsText(problems, kSettingsFileName), kSettingsFileName, kMbIconError);
    if (!m_gpsSettings.On()) return;
    m_pGps = std::make_unique<GpsTiming>(m_gpsSettings.line, [this] { return m_platform.ReadUtcMs(); });
    // A recorded drive's sentences come from a file that is there.
    if (m_bRecordedDrive) m_pGps->SetLink({GpsLinkStatus::Open});
    m_prognoseFeed.Enable();
    m_gpsStateShown = m_pGps->StateAt(ReadTick(), m_gpsSettings.port);
    ShowWarnings();
}

void CRQZStopwatchDlg::OnGpsSentence(std::string_view sentence, uint32_t arrivalClock) {
    if (!m_pGps) return;
    // The stamp was taken on the reader's thread, before the last reading here
    // perhaps: it is counted back from now rather than widened, which would
    // take an older reading for the clock's wrap.
    const uint32_t nowClock = m_platform.ReadClock();
    const int64_t arrivalTick = m_clock.Widen(nowClock) - int64_t{static_cast<uint32_t>(nowClock - arrivalClock)};
    if (m_trial.m_nCurLap != 0) m_log.AddSentence(sentence, arrivalTick);
    std::vector<GpsCrossing> crossings;
    m_pGps->Add(sentence, arrivalTick, crossings);
    const int64_t knownUntil = m_pGps->CrossingsKnownUntilTick();
    if (!m_pGps->NewFixes().empty() && knownUntil != std::numeric_limits<int64_t>::min())
        m_tCrossingsKnownLagMs = std::max<int64_t>(arrivalTick - knownUntil, 0);
    KeepLineSetByPress();
    if (m_gpsSettings.take) TakeCrossings(crossings);
    // The fix that ends a gap may also tell of a crossing lost in it: that
    // sound comes last, so that it is the one heard.
    SoundGpsLossIfChanged(ReadTick());
    if (m_pGps->TakeLineMissed() && m_gpsSettings.take && m_trial.m_nCurLap != 0 && m_options.m_bSoundOn)
        m_platform.PlaySoundAsync(kSetTimeSound);
    FeedPrognose();
    const int64_t nowTick = ReadTick();
    ShowGpsStateIfChanged(nowTick);
    m_log.WriteGpsIfDue(nowTick);
}

void CRQZStopwatchDlg::OnGpsLinkState(const GpsLinkStatus& link) {
    if (!m_pGps) return;
    m_pGps->SetLink(link);
    ShowGpsStateIfChanged(ReadTick());
}

// Asked at every tick and sentence: the caption is written only when its text changes.
void CRQZStopwatchDlg::ShowGpsStateIfChanged(int64_t nowTick) {
    SoundGpsLossIfChanged(nowTick);
    const GpsState state = m_pGps->StateAt(nowTick, m_gpsSettings.port);
    if (state == m_gpsStateShown) return;
    m_gpsStateShown = state;
    ShowWarnings();
}

// The crew hears of a receiver lost during a session, and of its return,
// once each: the caption alone is read too late, at the line.
void CRQZStopwatchDlg::SoundGpsLossIfChanged(int64_t nowTick) {
    const bool lost = m_pGps->IsLost(nowTick);
    if (lost == m_bGpsLost) return;
    m_bGpsLost = lost;
    if (m_trial.m_nCurLap != 0 && m_options.m_bSoundOn) m_platform.PlaySoundAsync(lost ? kGpsLostSound : kGpsBackSound);
}

// A take-time from the other source this soon after an accepted one is the
// same crossing: a press from habit, or the crossing the operator took by
// hand; a crossing this soon after a crossing is the car still at the line.
bool CRQZStopwatchDlg::IsGuarded(TakeSource source, int64_t tick) const {
    return m_trial.m_nCurLap != 0 && m_lastTakeSource != TakeSource::None &&
           (source != m_lastTakeSource || source == TakeSource::Gps) &&
           tick - m_tLastTake < int64_t{m_gpsSettings.guardSeconds} * 1000;
}

void CRQZStopwatchDlg::NoteTake(TakeSource source, int64_t tick) {
    m_lastTakeSource = source;
    m_tLastTake = tick;
    m_nFuelCrossingsPassed = 0;
    if (source == TakeSource::Gps) return;
    m_gpsSegmentStartUtcMs.reset();
    if (m_trial.m_nCurLap == 1) m_pGps->StartSession(tick);
    KeepLineSetByPress();
    if (!m_clock.IsRebuilding() && !m_pGps->HasLine()) m_pGps->SetLineAtPress(tick);
}

// At 1 Hz a crossing is known up to a second after it, and a press from habit
// just after the line comes first. So a press near the line waits for the fix
// that decides, or for that fix to be overdue; the first press starts the
// session at once, and a press the stopwatch refuses is refused at once.
bool CRQZStopwatchDlg::HoldsPressNearLine(int64_t pressTick) {
    if (!m_gpsSettings.take || m_trial.m_nCurLap == 0 || m_clock.IsRebuilding() || !m_pGps->IsNearLine(pressTick)) return false;
    if (IsRefusedByKeyLock(pressTick - m_trial.m_tLapStart) || m_trial.IsBounce()) return false;
    const int64_t deadline =
        pressTick + 1000 / m_pGps->RateHz() + kCrossingDecisionMarginMs + m_tCrossingsKnownLagMs;
    m_heldPress = HeldPress{pressTick, deadline};
    if (m_options.m_bSoundOn) m_platform.PlaySoundAsync(kTakeTimeSound);
    return true;
}

// A crossing after the held press comes after it; one before it takes the
// time, and the guard then drops the press as the habit press it was.
void CRQZStopwatchDlg::TakeCrossings(const std::vector<GpsCrossing>& crossings) {
    for (const GpsCrossing& crossing : crossings) {
        if (m_heldPress && crossing.tick > m_heldPress->tick) ReleaseHeldPress();
        TakeCrossing(crossing);
    }
    if (m_heldPress && m_pGps->CrossingsKnownUntilTick() >= m_heldPress->tick) ReleaseHeldPress();
}

void CRQZStopwatchDlg::ReleaseHeldPressIfDue(int64_t nowTick) {
    if (m_heldPress && nowTick >= m_heldPress->deadline) ReleaseHeldPress();
}

// Precise, whatever the mode: the last tick measured long after the press.
void CRQZStopwatchDlg::ReleaseHeldPress() {
    const int64_t pressTick = m_heldPress->tick;
    if (!IsGuarded(TakeSource::Key, pressTick)) TakePress(true, pressTick);
    m_heldPress.reset();
}

void CRQZStopwatchDlg::SettleHeldPress() {
    if (m_heldPress) ReleaseHeldPress();
}

// Crossings take time once a press has started the session. A segment that a
// crossing opened lasts the GPS time between its two crossings, whatever the
// PC's clock did meanwhile.
void CRQZStopwatchDlg::TakeCrossing(const GpsCrossing& crossing) {
    if (m_trial.m_nCurLap == 0) return;
    // From the segment's real start: an hour's restart moved the clock's.
    const int64_t segmentStart = m_trial.SegmentStartBeforeRestarts();
    const int64_t tick = m_gpsSegmentStartUtcMs ? segmentStart + (crossing.utcMs - *m_gpsSegmentStartUtcMs)
                                                : crossing.tick;
    if (IsGuarded(TakeSource::Gps, tick)) return;
    if (PassesOverCrossing()) {
        RecordInJournal(JournalEvent::PassedCrossing);
        return;
    }
    if (!TakeTime(true, std::min(tick, ReadTick()), JournalEvent::Crossing)) return;
    NoteTake(TakeSource::Gps, tick);
    m_gpsSegmentStartUtcMs = crossing.utcMs;
}

// A rebuilt crossing: the journal holds its instant and the segment it closed,
// as for a press; the GPS time of the segment it opened is gone with the
// program, so the next crossing is put on the clock by the new offset.
void CRQZStopwatchDlg::TakeJournaledCrossing() {
    if (TakeTime(true, ReadTick(), JournalEvent::Crossing)) NoteTake(TakeSource::Gps, m_trial.m_tLapStart);
}

void CRQZStopwatchDlg::PassJournaledCrossing() { ++m_nFuelCrossingsPassed; }

// The fuel laps cross the line in between; the crew leaves those alone.
bool CRQZStopwatchDlg::PassesOverCrossing() {
    if (m_trial.m_nLastLap != kFuelLapsSegment || m_nFuelCrossingsPassed >= m_gpsSettings.fuelCrossings) return false;
    ++m_nFuelCrossingsPassed;
    return true;
}

// The next session uses the line a press has set; a resumed one, its journal's,
// which also keeps the direction the session's start gave the line.
void CRQZStopwatchDlg::KeepLineSetByPress() {
    if (const std::optional<TimingLineEnds> directed = m_pGps->TakeDirectedLine()) {
        m_gpsSettings.line = directed;
        RecordInJournal(JournalEvent::Line);
    }
    const std::optional<TimingLineEnds> line = m_pGps->TakeLineSetByPress();
    if (!line) return;
    m_gpsSettings.line = line;
    RecordInJournal(JournalEvent::Line);
    if (!m_bRecordedDrive) SaveLine();
}

void CRQZStopwatchDlg::UseJournaledLine(const TimingLineEnds& line) {
    if (!m_pGps) return;
    m_gpsSettings.line = line;
    m_pGps->UseLineSetByPress(line);
}

}  // namespace lapwatch
