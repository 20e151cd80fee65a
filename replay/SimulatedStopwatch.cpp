/*
 * Feeds the simulated platform's ticks, field edits and option switches to the stopwatch's dialog;
 * the handlers capture this, so the object must stay where it was built.
 */
#include "replay/SimulatedStopwatch.h"

namespace lapwatch {

SimulatedStopwatch::SimulatedStopwatch(uint32_t clockBase) : platform(clockBase), dlg(platform) {
    platform.SetTickHandler([this] { dlg.OnTimer(1); });
    platform.SetFieldChangeHandler([this](int32_t minutes, int32_t seconds) { dlg.OnWaitingTimeEdited(minutes, seconds); });
    platform.SetOptionHandler([this](Option option, int state) { dlg.OnOptionSwitched(option, state); });
}

void SimulatedStopwatch::StartUp() { dlg.StartUp(); }

}  // namespace lapwatch
