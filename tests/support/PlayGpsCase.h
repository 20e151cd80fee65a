#pragma once
// A GPS case played into the stopwatch's core on the simulated clock, as the
// replay tool plays it: each sentence at its arrival, each press between, a
// press before a sentence of the same instant. Settings come from the working
// folder's stopwatch.ini.

#include <functional>

#include "replay/SimulatedStopwatch.h"
#include "tests/support/GpsCases.h"

namespace lapwatch::test {

// Told after each press and each sentence.
inline void PlayGpsCase(SimulatedStopwatch& stopwatch, const GpsCase& gpsCase, const std::vector<int64_t>& pressesMs,
                        const std::function<void()>& afterEach) {
    stopwatch.dlg.DisableSessionJournal();
    stopwatch.dlg.UseRecordedDrive();
    stopwatch.StartUp();
    auto press = pressesMs.begin();
    for (const SentenceArrival& arrival : gpsCase.arrivals) {
        for (; press != pressesMs.end() && *press <= arrival.ms; ++press) {
            stopwatch.platform.AdvanceTo(*press);
            stopwatch.dlg.OnBnClickedStart();
            afterEach();
        }
        stopwatch.platform.AdvanceTo(arrival.ms);
        stopwatch.dlg.OnGpsSentence(arrival.sentence, stopwatch.platform.ReadClock());
        afterEach();
    }
}

}  // namespace lapwatch::test
