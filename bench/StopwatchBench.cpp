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

// Counts the calls that reach the window: what the stopwatch's control mirror
// lets through is what the Windows side turns into window-system calls, one each.
class CountingPlatform final : public SimulatedPlatform {
public:
    long calls = 0;
    void SetItemText(int id, const std::string& text) override { ++calls, SimulatedPlatform::SetItemText(id, text); }
    std::string GetItemText(int id) override { return ++calls, SimulatedPlatform::GetItemText(id); }
    void SetCheck(int id, int state) override { ++calls, SimulatedPlatform::SetCheck(id, state); }
    int GetCheck(int id) override { return ++calls, SimulatedPlatform::GetCheck(id); }
    void EnableItem(int id, bool enable) override { ++calls, SimulatedPlatform::EnableItem(id, enable); }
    void ShowItem(int id, bool show) override { ++calls, SimulatedPlatform::ShowItem(id, show); }
    void FocusItem(int id) override { ++calls, SimulatedPlatform::FocusItem(id); }
    int32_t GetSpinPos(int id) override { return ++calls, SimulatedPlatform::GetSpinPos(id); }
    void SetSpinPos(int id, int pos) override { ++calls, SimulatedPlatform::SetSpinPos(id, pos); }
    void SetProgressPos(int id, int pos) override { ++calls, SimulatedPlatform::SetProgressPos(id, pos); }
};

// The same running lap 1A with every aid on; reported as window calls per tick.
void WindowCallsPerTick(benchmark::State& state) {
    CountingPlatform platform;
    CRQZStopwatchDlg dlg(platform, kLargePrintLayout);
    platform.SetTickHandler([&dlg] { dlg.OnTimer(1); });
    dlg.m_bCountdown = 1;
    dlg.m_bSoundOn = true;
    dlg.m_bKeyLock = 1;
    for (int press = 0; press < 3; ++press) {
        platform.AdvanceBy(720000);
        dlg.OnBnClickedStart();
    }
    platform.calls = 0;
    long ticks = 0;
    for (auto _ : state) {
        platform.AdvanceBy(10);
        ++ticks;
    }
    state.counters["window_calls_per_tick"] = static_cast<double>(platform.calls) / static_cast<double>(ticks);
}
BENCHMARK(WindowCallsPerTick);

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
