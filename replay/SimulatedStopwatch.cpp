#include "replay/SimulatedStopwatch.h"

#include "engine/SecondsBarIds.h"

namespace lapwatch {

const ControlLayout kLargePrintLayout{LARGE_SECONDS_BAR_CHECK, LARGE_SECONDS_BAR};

SimulatedStopwatch::SimulatedStopwatch(const ControlLayout& layout, uint32_t clockBase)
    : platform(clockBase), dlg(platform, layout) {
    platform.SetTickHandler([this] { dlg.OnTimer(1); });
    platform.SetFieldChangeHandler([this] { dlg.OnWaitingTimeEdited(); });
}

void SimulatedStopwatch::StartUp() { dlg.StartUp(); }

}  // namespace lapwatch
