// The cost of the two things the stopwatch does most: the 10 ms clock tick and
// a take-time, through the simulated platform. Neither touches the settings
// or log files.

#include <benchmark/benchmark.h>

#include "replay/SimulatedStopwatch.h"

namespace lapwatch {
namespace {

// Confirmation lap 1A with countdown, sound and key lock on: every step of the tick works.
void ClockTick(benchmark::State& state) {
    SimulatedStopwatch stopwatch;
    CRQZStopwatchDlg& dlg = stopwatch.dlg;
    dlg.m_bCountdown = 1;
    dlg.m_bSoundOn = true;
    dlg.m_bKeyLock = 1;
    for (int press = 0; press < 3; ++press) {
        stopwatch.platform.AdvanceBy(720000);
        dlg.OnBnClickedStart();
    }
    for (auto _ : state) stopwatch.platform.AdvanceBy(10);
}
BENCHMARK(ClockTick);

// Without ticks between presses, so that only the take-time itself is measured.
void TakeTime(benchmark::State& state) {
    SimulatedStopwatch stopwatch;
    stopwatch.platform.SetTickHandler(nullptr);
    for (auto _ : state) stopwatch.dlg.OnBnClickedStart();
}
BENCHMARK(TakeTime);

}  // namespace
}  // namespace lapwatch

BENCHMARK_MAIN();
