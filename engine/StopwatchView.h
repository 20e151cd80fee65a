#pragma once
// What the main window shows, as the stopwatch decides it: the read-outs, the
// option check boxes, which inputs are enabled and which displays visible, the
// seconds bar, the waiting-time fields as the stopwatch set them and the focus
// on the take-time button. The window copies it to its controls; the
// stopwatch knows no control of it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/ReadoutText.h"

namespace lapwatch {

// In the order the window has always been given them.
enum class Readout : uint8_t {
    IntroLap, SetTime1, Confirm1A, Confirm2A, Confirm3A, Confirm1B, Confirm2B, Confirm3B, FuelLaps, SetTime2,
    OutLap, PauseLabel, Penalty1A, Penalty1B, Penalty2A, Penalty2B, Penalty3A, Penalty3B, PenaltyTotal,
    DeviationTotal, Deviation1A, Deviation1B, Deviation2A, Deviation2B, Deviation3A, Deviation3B, AvgSpeedTimed,
    TotalTime, KeyLock, Clock, Countdown, SecondsToTarget, AvgSpeedRoaming,
};
constexpr std::size_t kReadoutCount = static_cast<std::size_t>(Readout::AvgSpeedRoaming) + 1;

// The check boxes the operator switches.
enum class Option : uint8_t { Logging, Sound, Countdown, KeyLock, SecondsBar };
constexpr std::size_t kOptionCount = static_cast<std::size_t>(Option::SecondsBar) + 1;

// What the operator may be kept from using: the correction button, the logging
// check box, the log's delete button and the countdown's inputs together.
enum class Input : uint8_t { Correction, Logging, LogDelete, Countdown };
constexpr std::size_t kInputCount = static_cast<std::size_t>(Input::Countdown) + 1;

// What is shown only with its option: the countdown's displays, the seconds bar.
enum class Display : uint8_t { Countdown, SecondsBar };
constexpr std::size_t kDisplayCount = static_cast<std::size_t>(Display::SecondsBar) + 1;

enum class WaitingField : uint8_t { Minutes, Seconds };
constexpr std::size_t kWaitingFieldCount = 2;

template <typename Enum>
constexpr std::size_t IndexOf(Enum value) {
    return static_cast<std::size_t>(value);
}

// The stopwatch's member that a read-out shows, by its own name: the replay
// tool prints read-outs by it. Beside the members, in engine/RQZStopwatchDlg.cpp.
const char* NameOf(Readout readout);
inline std::ostream& operator<<(std::ostream& out, Readout readout) { return out << NameOf(readout); }

struct StopwatchView {
    // The stopwatch's own texts; a window copies only those changed since the
    // view was last shown, so an unchanged text costs nothing.
    std::array<const ReadoutText*, kReadoutCount> readouts{};
    uint64_t changedReadouts = 0;  // one bit by Readout
    std::array<int, kOptionCount> options{};
    // As the window's controls start: everything enabled and visible.
    std::array<bool, kInputCount> enabled{true, true, true, true};
    std::array<bool, kDisplayCount> visible{true, true};
    int secondsBarPos = 0;
    // A field is written at each write of the stopwatch's, also with the
    // position it had: the operator may have typed into it since.
    std::array<int, kWaitingFieldCount> waitingFields{};
    std::array<unsigned, kWaitingFieldCount> waitingFieldWrites{};
    // Each new request puts the focus on the take-time button.
    unsigned focusRequests = 0;

    const std::string& Text(Readout readout) const { return readouts[IndexOf(readout)]->str(); }
    bool Changed(Readout readout) const { return (changedReadouts >> IndexOf(readout)) & 1; }
    int Checked(Option option) const { return options[IndexOf(option)]; }
    bool IsEnabled(Input input) const { return enabled[IndexOf(input)]; }
    bool IsVisible(Display display) const { return visible[IndexOf(display)]; }
};

static_assert(kReadoutCount <= 64, "the changed read-outs are bits of one word");

}  // namespace lapwatch
