/*
 * Maps read-outs, options and waiting fields to control identifiers through tables indexed by enum
 * value, and copies a view to the controls through the mirror. Show goes from the read-outs
 * flagged in a bit mask to the check marks, enabling and visibility, and ends with the fields and
 * the focus, which go by counters compared with those last seen.
 */
#include "ui/ViewBindings.h"

#include <iterator>

namespace lapwatch {
namespace {

// In Readout's order.
constexpr int kReadoutControls[] = {
    kIdIntroLap,    kIdSetTime1,       kIdConfirm1A,    kIdConfirm2A,      kIdConfirm3A,      kIdConfirm1B,
    kIdConfirm2B,   kIdConfirm3B,      kIdFuelLaps,     kIdSetTime2,       kIdOutLap,         kIdPauseLabel,
    kIdPenalty1A,   kIdPenalty1B,      kIdPenalty2A,    kIdPenalty2B,      kIdPenalty3A,      kIdPenalty3B,
    kIdPenaltyTotal, kIdDeviationTotal, kIdDeviation1A, kIdDeviation1B,    kIdDeviation2A,    kIdDeviation2B,
    kIdDeviation3A, kIdDeviation3B,    kIdAvgSpeedTimed, kIdTotalTime,     kIdKeyLockReadout, kIdClock,
    kIdCountdownReadout, kIdSecondsToTarget, kIdAvgSpeedRoaming,
};
// Catches a missing or extra entry, but not two in the wrong order.
static_assert(std::size(kReadoutControls) == kReadoutCount);

// In Option's order; the seconds bar's check box comes from the build's layout.
constexpr int kOptionControls[] = {kIdLogging, kIdSound, kIdCountdown, kIdKeyLock};
// SecondsBar has no entry here, so it must be Option's last value for the others to index the
// table rightly.
static_assert(std::size(kOptionControls) == kOptionCount - 1);

constexpr int kCountdownInputs[] = {kIdCountdownMinSpin, kIdCountdownSecSpin, kIdCountdownMinEdit,
                                    kIdCountdownSecEdit, kIdCountdownHint,    kIdCountdownSecLabel,
                                    kIdCountdownMinLabel};
constexpr int kCountdownDisplays[] = {kIdCountdownReadout, kIdCountdownGroup};

// In WaitingField's order.
constexpr int kSpins[] = {kIdCountdownMinSpin, kIdCountdownSecSpin};
static_assert(std::size(kSpins) == kWaitingFieldCount);

}  // namespace

int ControlOf(Readout readout) { return kReadoutControls[IndexOf(readout)]; }

int ControlOf(Option option, const ControlLayout& layout) {
    return option == Option::SecondsBar ? layout.secondsBarCheck : kOptionControls[IndexOf(option)];
}

// Inverts ControlOf by trying each option, so the two cannot disagree.
std::optional<Option> OptionOfControl(int id, const ControlLayout& layout) {
    for (size_t i = 0; i < kOptionCount; ++i)
        if (ControlOf(static_cast<Option>(i), layout) == id) return static_cast<Option>(i);
    return std::nullopt;
}

int SpinOf(WaitingField field) { return kSpins[IndexOf(field)]; }

bool IsWaitingTimeField(int id) { return id == kIdCountdownMinEdit || id == kIdCountdownSecEdit; }

void ViewOnControls::Show(const StopwatchView& view) {
    ShowReadouts(view);
    ShowStates(view);
    WriteFieldsAndFocus(view);
}

void ViewOnControls::ShowReadouts(const StopwatchView& view) {
    if (view.changedReadouts == 0) return;
    // Bit i stands for read-out i: a mask of 5 (binary 101) writes kIdIntroLap and kIdConfirm1A
    // and leaves the rest.
    for (size_t i = 0; i < kReadoutCount; ++i)
        if ((view.changedReadouts >> i) & 1) m_mirror.SetItemText(kReadoutControls[i], view.readouts[i]->str());
}

// Hands over these states at each call, with no change test here.
void ViewOnControls::ShowStates(const StopwatchView& view) {
    for (size_t i = 0; i < kOptionCount; ++i)
        m_mirror.SetCheck(ControlOf(static_cast<Option>(i), m_layout), view.options[i]);
    m_mirror.EnableItem(kIdCorrection, view.IsEnabled(Input::Correction));
    m_mirror.EnableItem(kIdLogging, view.IsEnabled(Input::Logging));
    m_mirror.EnableItem(kIdLogDelete, view.IsEnabled(Input::LogDelete));
    for (int id : kCountdownInputs) m_mirror.EnableItem(id, view.IsEnabled(Input::Countdown));
    for (int id : kCountdownDisplays) m_mirror.ShowItem(id, view.IsVisible(Display::Countdown));
    m_mirror.ShowItem(m_layout.secondsBar, view.IsVisible(Display::SecondsBar));
    m_mirror.SetProgressPos(m_layout.secondsBar, view.secondsBarPos);
}

// A write to a field comes back at once as the field's change: the stopwatch
// knows it for its own.
void ViewOnControls::WriteFieldsAndFocus(const StopwatchView& view) {
    for (size_t i = 0; i < kWaitingFieldCount; ++i) {
        // The count is compared, not the value, so writing the same value again still reaches the
        // field; going from 2 to 4 between two calls gives one write, of the latest value.
        if (view.waitingFieldWrites[i] == m_fieldWritesSeen[i]) continue;
        // Noted before the write: should the field's change lead back here, the write already
        // counts as done.
        m_fieldWritesSeen[i] = view.waitingFieldWrites[i];
        m_mirror.SetSpinPos(kSpins[i], view.waitingFields[i]);
    }
    // Several requests since the last call move the focus once.
    if (view.focusRequests == m_focusRequestsSeen) return;
    m_focusRequestsSeen = view.focusRequests;
    m_mirror.FocusItem(kIdStart);
}

}  // namespace lapwatch
