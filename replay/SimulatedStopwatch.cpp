#include "replay/SimulatedStopwatch.h"

namespace lapwatch {

SimulatedStopwatch::SimulatedStopwatch(const ControlLayout& layout, uint32_t clockBase)
    : platform(clockBase), dlg(platform, layout) {
    platform.SetTickHandler([this] { dlg.OnTimer(1); });
}

void SimulatedStopwatch::StartUp() { dlg.StartUp(); }

}  // namespace lapwatch
