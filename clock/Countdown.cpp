// Aids towards the set time: the waiting-zone countdown, the seconds left to the
// set time, the seconds bar and the beeps of the last ten seconds.

#include "engine/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "engine/Segments.h"
#include "engine/SoundFiles.h"
#include "engine/TrialLimits.h"

namespace lapwatch {

const char kLastSecondsSound[] = "chip076.wav";
const char kSetTimeSound[] = "chip071.wav";

namespace {

constexpr int kBeepsBeforeSetTime = 10;

// Enabled while the countdown is on.
constexpr int kCountdownInputs[] = {kIdCountdownMinSpin,  kIdCountdownSecSpin, kIdCountdownMinEdit,
                                    kIdCountdownSecEdit,  kIdCountdownHint,    kIdCountdownSecLabel,
                                    kIdCountdownMinLabel};
// Shown while the countdown is on.
constexpr int kCountdownDisplays[] = {kIdCountdownReadout, kIdCountdownGroup};

struct SpinReading {
    bool valid;
    int position;
};

SpinReading Decode(int32_t answer) {
    return {(answer >> 16) == 0, static_cast<int16_t>(answer & 0xFFFF)};
}

}  // namespace

// The car waits before each timed lap, so the countdown runs in those.
void CRQZStopwatchDlg::UpdateWaitingZoneFlag() { m_bWaitingZoneLap = IsTimedLap(m_nCurLap); }

bool CRQZStopwatchDlg::IsCountdownActive() const { return m_bCountdown && m_bWaitingZoneLap; }

// A field that holds no valid number falls back at once; an entry typed into a
// field is checked again at the next tick.
// Returns the waiting time that the fields hold afterwards.
CRQZStopwatchDlg::WaitingTime CRQZStopwatchDlg::ClampCountdownSpins() {
    WaitingTime waiting{};
    const SpinReading minutes = Decode(m_platform.GetSpinPos(kIdCountdownMinSpin));
    waiting.minutes = minutes.position;
    if (!minutes.valid || minutes.position < kWaitingMinutes.min || minutes.position > kWaitingMinutes.max) {
        m_platform.SetSpinPos(kIdCountdownMinSpin, kWaitingMinutes.tickFallback);
        waiting.minutes = kWaitingMinutes.tickFallback;
        Refresh();
    }
    const SpinReading seconds = Decode(m_platform.GetSpinPos(kIdCountdownSecSpin));
    waiting.seconds = seconds.position;
    if (!seconds.valid || seconds.position > kWaitingSeconds.max) {
        m_platform.SetSpinPos(kIdCountdownSecSpin, kWaitingSeconds.tickFallback);
        waiting.seconds = kWaitingSeconds.tickFallback;
        Refresh();
    }
    return waiting;
}

// The added second makes the read-out round the waiting time up to whole seconds.
void CRQZStopwatchDlg::UpdateCountdownTarget() {
    const WaitingTime waiting = ClampCountdownSpins();
    Refresh();
    m_tCountdownTargetMs = waiting.minutes * 60000 + waiting.seconds * 1000 + 1000;
}

void CRQZStopwatchDlg::UpdateRemainingWaitingTime() {
    const int remainingMs = m_tCountdownTargetMs - Low32(m_tLapMs);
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
    const ConfirmationLapInfo* confirmation = ConfirmationLapOf(m_nCurLap);
    if (!confirmation) {
        m_strSecondsToTarget.clear();
        return;
    }
    const int setTime = this->*confirmation->setTime;
    const int lap = m_nLapHundredths;
    const int n = (setTime - (lap - 100)) / 100;
    m_nSecondsToTarget = n;

    const bool lastThirtySeconds = n > 0 && n <= 30;
    m_platform.SetProgressPos(m_layout.secondsBar, lastThirtySeconds ? 100 - (setTime - lap) % 100 : 0);

    // A missed cue ends the sequence for this lap; the next take-time re-arms it.
    if (m_bSoundOn && n == m_nNextBeep) {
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

void CRQZStopwatchDlg::ApplyCountdownControls() {
    const bool on = m_bCountdown != 0;
    for (int id : kCountdownInputs) m_platform.EnableItem(id, on);
    for (int id : kCountdownDisplays) m_platform.ShowItem(id, on);
    Refresh();
}

void CRQZStopwatchDlg::OnBnClickedSound() {
    UpdateData(true);
    m_bSoundOn = m_bSound != 0;
    RecordInJournal(JournalEvent::Options);
}

void CRQZStopwatchDlg::OnBnClickedCountdown() {
    UpdateData(true);
    ApplyCountdownControls();
    RecordInJournal(JournalEvent::Options);
}

void CRQZStopwatchDlg::OnBnClickedSecondsBar() {
    UpdateData(true);
    m_platform.ShowItem(m_layout.secondsBar, m_bSecondsBar != 0);
    Refresh();
    RecordInJournal(JournalEvent::Options);
}

}  // namespace lapwatch
