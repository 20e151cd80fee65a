// The cost of the two things the stopwatch does most: the 10 ms clock tick and
// a take-time, through the simulated platform. Neither touches the settings,
// log or journal files, except the journaled take-time: it writes the session
// journal through to the disk of the temporary folder, as the program does in
// its working folder.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "replay/SimulatedStopwatch.h"

namespace lapwatch {
namespace {

// Confirmation lap 1A with countdown, sound and key lock on: every step of the tick works.
void ClockTick(benchmark::State& state) {
    SimulatedStopwatch stopwatch;
    CRQZStopwatchDlg& dlg = stopwatch.dlg;
    dlg.DisableSessionJournal();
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
    stopwatch.dlg.DisableSessionJournal();
    for (auto _ : state) stopwatch.dlg.OnBnClickedStart();
}
BENCHMARK(TakeTime);

// Accepted presses, trial after trial, without and with the session journal:
// the difference is the cost of writing one record through to the disk.
void AcceptedTakeTime(benchmark::State& state, bool journaled) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lapwatch-bench-journal";
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        SimulatedStopwatch stopwatch;
        stopwatch.platform.SetTickHandler(nullptr);
        if (!journaled) stopwatch.dlg.DisableSessionJournal();
        for (auto _ : state) {
            stopwatch.dlg.m_bAwaitingTick = false;  // as if a tick had come since the last press
            stopwatch.dlg.OnBnClickedStart();
        }
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(AcceptedTakeTime, today, false);
BENCHMARK_CAPTURE(AcceptedTakeTime, journaled, true);

}  // namespace
}  // namespace lapwatch

BENCHMARK_MAIN();
