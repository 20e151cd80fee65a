#include "replay/SimulatedStopwatch.h"

// A plain header of macros, shared with the build's resource script.
#include "ui/res/build-large.h"

namespace lapwatch {

const ControlLayout kLargePrintLayout{ID_SECONDS_BAR_CHECK, ID_SECONDS_BAR};

SimulatedStopwatch::SimulatedStopwatch(const ControlLayout& layout, uint32_t clockBase)
    : platform(clockBase), dlg(platform, layout) {
    platform.SetTickHandler([this] { dlg.OnTimer(1); });
    platform.SetFieldChangeHandler([this] { dlg.OnWaitingTimeEdited(); });
}

void SimulatedStopwatch::StartUp() { dlg.StartUp(); }

}  // namespace lapwatch
