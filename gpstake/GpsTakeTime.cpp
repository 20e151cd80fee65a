#include "gpstake/GpsTakeTime.h"

#include <algorithm>
#include <limits>

#include "base/SoundFiles.h"
#include "gps/ReceiverLink.h"
#include "trial/Segments.h"

namespace lapwatch {

const char kGpsLostSound[] = "gpsweg.wav";
const char kGpsBackSound[] = "gpsda.wav";

void GpsTakeTime::Load(const GpsSettings& settings) {
    m_settings = settings;
    if (!m_settings.On()) return;
    m_timing = std::make_unique<GpsTiming>(m_settings.line, [this] { return m_platform.ReadUtcMs(); });
    // A recorded drive's sentences come from a file that is there.
    if (m_recordedDrive) m_timing->SetLink({GpsLinkStatus::Open});
    m_stateShown = m_timing->StateAt(m_clock.Read(), m_settings.port);
}

void GpsTakeTime::AddSentence(std::string_view sentence, int64_t arrivalTick) {
    std::vector<GpsCrossing> crossings;
    m_timing->Add(sentence, arrivalTick, crossings);
    const int64_t knownUntil = m_timing->CrossingsKnownUntilTick();
    if (!m_timing->NewFixes().empty() && knownUntil != std::numeric_limits<int64_t>::min())
        m_crossingsKnownLagMs = std::max<int64_t>(arrivalTick - knownUntil, 0);
    KeepLineSetByPress();
    if (m_settings.take) TakeCrossings(crossings);
    // The fix that ends a gap may also tell of a crossing lost in it: that
    // sound comes last, so that it is the one heard.
    SoundLossIfChanged(m_clock.Read());
    if (m_timing->TakeLineMissed() && m_settings.take && m_trial.m_nCurLap != 0 && m_options.m_bSoundOn)
        m_platform.PlaySoundAsync(kSetTimeSound);
}

void GpsTakeTime::OnLinkState(const GpsLinkStatus& link) {
    if (!m_timing) return;
    m_timing->SetLink(link);
    ShowStateIfChanged(m_clock.Read());
}

void GpsTakeTime::OnTick(int64_t nowTick) {
    if (m_heldPress && nowTick >= m_heldPress->deadline) ReleaseHeldPress();
    ShowStateIfChanged(nowTick);
}

// Asked at every tick and sentence: the caption is written only when its text changes.
void GpsTakeTime::ShowStateIfChanged(int64_t nowTick) {
    SoundLossIfChanged(nowTick);
    const GpsState state = m_timing->StateAt(nowTick, m_settings.port);
    if (state == m_stateShown) return;
    m_stateShown = state;
    m_host.ShowWarnings();
}

// The crew hears of a receiver lost during a session, and of its return,
// once each: the caption alone is read too late, at the line.
void GpsTakeTime::SoundLossIfChanged(int64_t nowTick) {
    const bool lost = m_timing->IsLost(nowTick);
    if (lost == m_lost) return;
    m_lost = lost;
    if (m_trial.m_nCurLap != 0 && m_options.m_bSoundOn)
        m_platform.PlaySoundAsync(lost ? kGpsLostSound : kGpsBackSound);
}

// A take-time from the other source this soon after an accepted one is the
// same crossing: a press from habit, or the crossing the operator took by
// hand; a crossing this soon after a crossing is the car still at the line.
bool GpsTakeTime::IsGuarded(Source source, int64_t tick) const {
    return m_trial.m_nCurLap != 0 && m_lastTakeSource != Source::None &&
           (source != m_lastTakeSource || source == Source::Gps) &&
           tick - m_lastTake < int64_t{m_settings.guardSeconds} * 1000;
}

void GpsTakeTime::NoteTake(Source source, int64_t tick) {
    m_lastTakeSource = source;
    m_lastTake = tick;
    m_fuelCrossingsPassed = 0;
    if (source == Source::Gps) return;
    m_segmentStartUtcMs.reset();
    if (m_trial.m_nCurLap == 1) m_timing->StartSession(tick);
    KeepLineSetByPress();
    if (!m_clock.IsRebuilding() && !m_timing->HasLine()) m_timing->SetLineAtPress(tick);
}

// A journaled press was accepted: the rebuild runs it past the guard window.
bool GpsTakeTime::KeepsPressBack(int64_t pressTick) {
    if (!m_clock.IsRebuilding() && IsGuarded(Source::Key, pressTick)) return true;
    return HoldsPressNearLine(pressTick);
}

// At 1 Hz a crossing is known up to a second after it, and a press from habit
// just after the line comes first. So a press near the line waits for the fix
// that decides, or for that fix to be overdue; the first press starts the
// session at once, and a press the stopwatch refuses is refused at once.
bool GpsTakeTime::HoldsPressNearLine(int64_t pressTick) {
    if (!m_settings.take || m_trial.m_nCurLap == 0 || m_clock.IsRebuilding() || !m_timing->IsNearLine(pressTick))
        return false;
    if (m_host.IsRefusedByKeyLock(pressTick - m_trial.m_tLapStart) || m_trial.IsBounce()) return false;
    const int64_t deadline =
        pressTick + 1000 / m_timing->RateHz() + kCrossingDecisionMarginMs + m_crossingsKnownLagMs;
    m_heldPress = HeldPress{pressTick, deadline};
    if (m_options.m_bSoundOn) m_platform.PlaySoundAsync(kTakeTimeSound);
    return true;
}

// A crossing after the held press comes after it; one before it takes the
// time, and the guard then drops the press as the habit press it was.
void GpsTakeTime::TakeCrossings(const std::vector<GpsCrossing>& crossings) {
    for (const GpsCrossing& crossing : crossings) {
        if (m_heldPress && crossing.tick > m_heldPress->tick) ReleaseHeldPress();
        TakeCrossing(crossing);
    }
    if (m_heldPress && m_timing->CrossingsKnownUntilTick() >= m_heldPress->tick) ReleaseHeldPress();
}

// Precise, whatever the mode: the last tick measured long after the press.
// Still held while it is taken, it is taken silently: it sounded at the press.
void GpsTakeTime::ReleaseHeldPress() {
    const int64_t pressTick = m_heldPress->tick;
    if (!IsGuarded(Source::Key, pressTick) && m_host.TakeTimeAt(pressTick, JournalEvent::Press))
        NotePress(pressTick);
    m_heldPress.reset();
}

void GpsTakeTime::SettleHeldPress() {
    if (m_heldPress) ReleaseHeldPress();
}

// Crossings take time once a press has started the session. A segment that a
// crossing opened lasts the GPS time between its two crossings, whatever the
// PC's clock did meanwhile.
void GpsTakeTime::TakeCrossing(const GpsCrossing& crossing) {
    if (m_trial.m_nCurLap == 0) return;
    // From the segment's real start: an hour's restart moved the clock's.
    const int64_t segmentStart = m_trial.SegmentStartBeforeRestarts();
    const int64_t tick =
        m_segmentStartUtcMs ? segmentStart + (crossing.utcMs - *m_segmentStartUtcMs) : crossing.tick;
    if (IsGuarded(Source::Gps, tick)) return;
    if (PassesOverCrossing()) {
        m_host.RecordInJournal(JournalEvent::PassedCrossing);
        return;
    }
    if (!m_host.TakeTimeAt(std::min(tick, m_clock.Read()), JournalEvent::Crossing)) return;
    NoteTake(Source::Gps, tick);
    m_segmentStartUtcMs = crossing.utcMs;
}

// A rebuilt crossing: the journal holds its instant and the segment it closed,
// as for a press; the GPS time of the segment it opened is gone with the
// program, so the next crossing is put on the clock by the new offset.
void GpsTakeTime::TakeJournaledCrossing() {
    if (m_host.TakeTimeAt(m_clock.Read(), JournalEvent::Crossing)) NoteTake(Source::Gps, m_trial.m_tLapStart);
}

// The fuel laps cross the line in between; the crew leaves those alone.
bool GpsTakeTime::PassesOverCrossing() {
    if (m_trial.m_nLastLap != kFuelLapsSegment || m_fuelCrossingsPassed >= m_settings.fuelCrossings) return false;
    ++m_fuelCrossingsPassed;
    return true;
}

// The next session uses the line a press has set; a resumed one, its journal's,
// which also keeps the direction the session's start gave the line.
void GpsTakeTime::KeepLineSetByPress() {
    if (const std::optional<TimingLineEnds> directed = m_timing->TakeDirectedLine()) {
        m_settings.line = directed;
        m_host.RecordInJournal(JournalEvent::Line);
    }
    const std::optional<TimingLineEnds> line = m_timing->TakeLineSetByPress();
    if (!line) return;
    m_settings.line = line;
    m_host.RecordInJournal(JournalEvent::Line);
    if (!m_recordedDrive) m_host.SaveLineSetByPress();
}

void GpsTakeTime::UseJournaledLine(const TimingLineEnds& line) {
    if (!m_timing) return;
    m_settings.line = line;
    m_timing->UseLineSetByPress(line);
}

}  // namespace lapwatch
