// The cost of the two things the stopwatch does most: the 10 ms clock tick and
// a take-time, through the simulated platform; and of the replay tool's run of
// a long trial. Only the journaled take-time and the replay touch files, in a
// temporary folder: the journal is written through to its disk, as the program
// does in its working folder.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "replay/Replay.h"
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
    stopwatch.dlg.DisableSessionJournal();
    for (auto _ : state) stopwatch.dlg.OnBnClickedStart();
}
BENCHMARK(TakeTime);

// Runs the body in a folder of its own, so the settings, log and journal files
// it writes land there and go with it.
template <typename Body>
void InOwnFolder(const char* name, Body body) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    body();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

// Accepted presses, trial after trial, without and with the session journal:
// the difference is the cost of writing one record through to the disk.
void AcceptedTakeTime(benchmark::State& state, bool journaled) {
    InOwnFolder("lapwatch-bench-journal", [&] {
        SimulatedStopwatch stopwatch;
        stopwatch.platform.SetTickHandler(nullptr);
        if (!journaled) stopwatch.dlg.DisableSessionJournal();
        for (auto _ : state) {
            stopwatch.dlg.m_bAwaitingTick = false;  // as if a tick had come since the last press
            stopwatch.dlg.OnBnClickedStart();
        }
    });
}
BENCHMARK_CAPTURE(AcceptedTakeTime, today, false);
BENCHMARK_CAPTURE(AcceptedTakeTime, journaled, true);

// The worked example's crossings, stretched to a trial of 3.5 hours: 1.26
// million ticks between twelve presses.
std::vector<int64_t> LongTrialInstants() {
    constexpr int64_t kWorkedExampleMs[] = {0,       845370,  1613570, 2382620, 3150520, 3918720,
                                            5552160, 6327260, 7102870, 7877850, 8652950, 9554980};
    std::vector<int64_t> instants;
    for (int64_t ms : kWorkedExampleMs) instants.push_back(ms * 132 / 100);
    return instants;
}

// The replay tool's whole run of that trial, default settings (log written),
// its output kept in memory.
void ReplayLongTrial(benchmark::State& state) {
    std::string events;
    for (int64_t ms : LongTrialInstants()) events += std::to_string(ms) + "\n";
    for (auto _ : state) {
        std::istringstream in(events);
        std::ostringstream out, err;
        benchmark::DoNotOptimize(RunReplay(in, out, err, ReplayOptions{}));
    }
}
BENCHMARK(ReplayLongTrial)->Unit(benchmark::kMillisecond);

// Its reference: the same span of ticks on the simulated clock, each showing
// the clock's text and nothing else, as the reference program's timer does.
void ReplayLongTrialReference(benchmark::State& state) {
    const int64_t endMs = LongTrialInstants().back();
    for (auto _ : state) {
        SimulatedPlatform platform;
        platform.SetTickHandler([&platform] {
            const int64_t ms = platform.ReadClock();
            platform.SetItemText(kIdClock, std::string((TickText() << Pad{ms / 60000, 2} << ":" << Pad{ms / 1000 % 60, 2}
                                                                  << "." << Pad{ms / 10 % 100, 2})
                                                                     .View()));
        });
        platform.StartTimer();
        platform.AdvanceTo(endMs);
    }
}
BENCHMARK(ReplayLongTrialReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lapwatch

// Every stopwatch here may write settings, log and journal files into the
// working folder: they all run in a temporary one.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    lapwatch::InOwnFolder("lapwatch-bench", [] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    return 0;
}
