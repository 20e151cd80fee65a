// Aids towards the set time: the waiting-zone countdown, the seconds left to the
// set time, the seconds bar and the beeps of the last ten seconds.

#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"
#include "base/SoundFiles.h"
#include "trial/TrialLimits.h"

namespace lapwatch {

const char kLastSecondsSound[] = "chip076.wav";
const char kSetTimeSound[] = "chip071.wav";

namespace {

constexpr int kBeepsBeforeSetTime = 10;

struct SpinReading {
    bool valid;
    int position;
};

SpinReading Decode(int32_t answer) {
    return {(answer >> 16) == 0, static_cast<int16_t>(answer & 0xFFFF)};
}

bool IsWaitingMinutes(SpinReading minutes) {
    return minutes.valid && minutes.position >= kWaitingMinutes.min && minutes.position <= kWaitingMinutes.max;
}

bool IsWaitingSeconds(SpinReading seconds) { return seconds.valid && seconds.position <= kWaitingSeconds.max; }

}  // namespace

// The car waits before each timed lap, so the countdown runs in those.
void CRQZStopwatchDlg::UpdateWaitingZoneFlag() { m_bWaitingZoneLap = IsTimedLap(m_trial.m_nCurLap); }

bool CRQZStopwatchDlg::IsCountdownActive() const { return m_options.m_bCountdown && m_bWaitingZoneLap; }

// The window's notice comes back at once from every write to a field; the
// stopwatch's own writes are no entry of the operator's.
void CRQZStopwatchDlg::SetWaitingTimeField(WaitingField field, int position) {
    m_bWaitingTimeChanged = true;
    m_bSettingWaitingTime = true;
    m_view.waitingFields[IndexOf(field)] = position;
    ++m_view.waitingFieldWrites[IndexOf(field)];
    ShowControlStates();
    m_bSettingWaitingTime = false;
}

// Journaled as soon as the fields hold a waiting time, so that a session
// resumed after a crash has it; an entry half typed ("1" on the way to "12")
// waits for the next keystroke, or for the tick that corrects it.
void CRQZStopwatchDlg::OnWaitingTimeEdited(int32_t minutesReading, int32_t secondsReading) {
    m_waitingReadings[IndexOf(WaitingField::Minutes)] = minutesReading;
    m_waitingReadings[IndexOf(WaitingField::Seconds)] = secondsReading;
    m_bWaitingTimeChanged = true;
    if (m_bSettingWaitingTime || m_trial.m_nCurLap == 0) return;
    if (IsWaitingMinutes(Decode(minutesReading)) && IsWaitingSeconds(Decode(secondsReading)))
        RecordInJournal(JournalEvent::WaitingTime);
}

// What the fields stand for, without touching them: a field that holds no
// valid number counts as its fallback.
CRQZStopwatchDlg::WaitingTime CRQZStopwatchDlg::WaitingTimeInFields() {
    const SpinReading minutes = Decode(m_waitingReadings[IndexOf(WaitingField::Minutes)]);
    const SpinReading seconds = Decode(m_waitingReadings[IndexOf(WaitingField::Seconds)]);
    WaitingTime waiting{};
    waiting.minutesCorrected = !IsWaitingMinutes(minutes);
    waiting.minutes = waiting.minutesCorrected ? kWaitingMinutes.tickFallback : minutes.position;
    waiting.secondsCorrected = !IsWaitingSeconds(seconds);
    waiting.seconds = waiting.secondsCorrected ? kWaitingSeconds.tickFallback : seconds.position;
    return waiting;
}

// A field that holds no valid number falls back at once.
// Returns the waiting time that the fields hold afterwards.
CRQZStopwatchDlg::WaitingTime CRQZStopwatchDlg::ClampCountdownSpins() {
    const WaitingTime waiting = WaitingTimeInFields();
    if (waiting.minutesCorrected) {
        SetWaitingTimeField(WaitingField::Minutes, waiting.minutes);
        Refresh();
    }
    if (waiting.secondsCorrected) {
        SetWaitingTimeField(WaitingField::Seconds, waiting.seconds);
        Refresh();
    }
    return waiting;
}

// The fields are read only after they changed, not at every tick. The added
// second makes the read-out round the waiting time up to whole seconds.
void CRQZStopwatchDlg::UpdateCountdownTarget() {
    if (!m_bWaitingTimeChanged) return;
    m_bWaitingTimeChanged = false;
    const WaitingTime waiting = ClampCountdownSpins();
    Refresh();
    m_tCountdownTargetMs = waiting.minutes * 60000 + waiting.seconds * 1000 + 1000;
    if (waiting.minutesCorrected || waiting.secondsCorrected) RecordInJournal(JournalEvent::WaitingTime);
}

void CRQZStopwatchDlg::UpdateRemainingWaitingTime() {
    const int remainingMs = m_tCountdownTargetMs - Low32(m_trial.m_tLapMs);
    m_nCountdownMin = remainingMs / 60000;
    m_nCountdownSec = (remainingMs / 1000) % 60;
}

void CRQZStopwatchDlg::UpdateCountdownText() {
    if (!IsCountdownActive()) {
        m_strCountdown.clear();
    } else if (m_nCountdownMin > 0 || m_nCountdownSec > 0) {
        m_strCountdown = (TickText() << Pad{m_nCountdownMin, 2} << ":" << Pad{m_nCountdownSec, 2}).View();
    } else {
        m_strCountdown = "GO!";
        Refresh();
    }
}

// N counts the whole seconds left, rounded up: 1 in the last second before the
// set time, 0 from the first hundredth past it.
void CRQZStopwatchDlg::UpdateSecondsToTarget() {
    const ConfirmationLapInfo* confirmation = ConfirmationLapOf(m_trial.m_nCurLap);
    if (!confirmation) {
        m_strSecondsToTarget.clear();
        return;
    }
    const int setTime = m_trial.SetTimeOf(*confirmation);
    const int lap = m_trial.m_nLapHundredths;
    const int n = (setTime - (lap - 100)) / 100;
    m_nSecondsToTarget = n;

    const bool lastThirtySeconds = n > 0 && n <= 30;
    // Shown by the tick's refresh that follows.
    m_view.secondsBarPos = lastThirtySeconds ? 100 - (setTime - lap) % 100 : 0;

    // A missed cue ends the sequence for this lap; the next take-time re-arms it.
    if (m_options.m_bSoundOn && n == m_nNextBeep) {
        if (n > 0) {
            m_platform.PlaySoundAsync(kLastSecondsSound);
            --m_nNextBeep;
        } else if (n == 0) {
            m_platform.PlaySoundAsync(kSetTimeSound);
            m_nNextBeep = kBeepsBeforeSetTime;
        }
    }

    if (n > 0)
        m_strSecondsToTarget = (TickText() << "-" << Pad{n, 1}).View();
    else
        m_strSecondsToTarget = "0";
}

// A missing file plays nothing at all (no system sound in its place), and
// missing files are the sign of a program started from inside its zip, where
// the log and the journal would be lost too. Not while a resumed session runs:
// a box then could take the operator's next press.
void CRQZStopwatchDlg::WarnIfSoundsMissing() {
    if (m_trial.m_nCurLap != 0) return;
    std::vector<const char*> sounds = {kTakeTimeSound, kLastSecondsSound, kSetTimeSound};
    if (m_gps.Timing() && !m_gps.IsRecordedDrive()) sounds.insert(sounds.end(), {kGpsLostSound, kGpsBackSound});
    std::vector<std::string> missing;
    for (const char* sound : sounds)
        if (!m_platform.FileExists(sound)) missing.push_back(sound);
    if (missing.empty()) return;
    const bool one = missing.size() == 1;
    m_platform.ShowMessage(
        Format("%s %s %s im Arbeitsordner; %s stumm.\nWurde das Programm direkt aus der ZIP-Datei gestartet? Dann "
               "zuerst \"Alle extrahieren\" w\xE4hlen und das Programm im entpackten Ordner starten.",
               one ? "Die Tondatei" : "Die Tondateien", QuotedList(missing).c_str(), one ? "fehlt" : "fehlen",
               one ? "dieser Ton bleibt" : "diese T\xF6ne bleiben"),
        "Hinweis", kMbIconWarning);
}

void CRQZStopwatchDlg::ApplyCountdownControls() {
    const bool on = m_options.m_bCountdown != 0;
    m_view.enabled[IndexOf(Input::Countdown)] = on;
    m_view.visible[IndexOf(Display::Countdown)] = on;
    Refresh();
}

void CRQZStopwatchDlg::OnBnClickedSound(int state) {
    m_options.m_bSound = state;
    m_options.m_bSoundOn = m_options.m_bSound != 0;
    RecordInJournal(JournalEvent::Options);
}

void CRQZStopwatchDlg::OnBnClickedCountdown(int state) {
    m_options.m_bCountdown = state;
    ApplyCountdownControls();
    RecordInJournal(JournalEvent::Options);
}

void CRQZStopwatchDlg::OnBnClickedSecondsBar(int state) {
    m_options.m_bSecondsBar = state;
    m_view.visible[IndexOf(Display::SecondsBar)] = m_options.m_bSecondsBar != 0;
    Refresh();
    RecordInJournal(JournalEvent::Options);
}

}  // namespace lapwatch
