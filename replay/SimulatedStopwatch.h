#pragma once
// The stopwatch's core started on the simulated platform, as the window's
// initialisation starts it, with the timer wired to the clock tick.

#include <cstdint>

#include "engine/RQZStopwatchDlg.h"
#include "replay/SimulatedPlatform.h"

namespace lapwatch {

class SimulatedStopwatch {
public:
    explicit SimulatedStopwatch(uint32_t clockBase = 0);
    SimulatedStopwatch(const SimulatedStopwatch&) = delete;
    SimulatedStopwatch& operator=(const SimulatedStopwatch&) = delete;

    void StartUp();

    SimulatedPlatform platform;
    CRQZStopwatchDlg dlg;
};

}  // namespace lapwatch
