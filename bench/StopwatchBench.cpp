// The cost of the two things the stopwatch does most: the 10 ms clock tick
// (with the window calls it makes) and a take-time, through the simulated
// platform; and of the replay tool's run of a long trial. Only the journaled take-time and the replay touch files, in a
// temporary folder: the journal is written through to its disk, as the program
// does in its working folder.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/EveryAidSession.h"
#include "base/Format.h"
#include "replay/Replay.h"
#include "replay/SimulatedStopwatch.h"
#include "ui/ViewBindings.h"
// A plain header of macros, shared with the build's resource script.
#include "ui/res/build-large.h"

namespace lapwatch {
namespace {

// The three phases of the Wine session with every aid on (bench/EveryAidSession.h),
// each as many ticks as set time 1 runs there.
enum class SessionPhase {
    SetTime1,       // countdown and key-lock read-out count down
    Lap1A,          // besides: seconds to the set time, seconds bar, beeps
    PastCountdown,  // lap 1A on after the countdown's "GO!": clock and total time
};

constexpr int kTicksPerPhase = static_cast<int>(bench::kSetTimeMs) / 10;
// The countdown of the session's 13:00 waiting time shows "GO!" from 13:01 on.
constexpr int64_t kCountdownOverMs = 13 * 60000 + 1000;

// The press past the key lock, as the Wine session makes it: the lock's check
// box cleared, the tick that lifts the refusal, the press, the box checked again.
void PressPastKeyLock(SimulatedPlatform& platform, CRQZStopwatchDlg& dlg) {
    platform.SwitchOption(Option::KeyLock, 0);
    platform.AdvanceBy(10);
    dlg.OnBnClickedStart();
    platform.SwitchOption(Option::KeyLock, 1);
}

// From the start-up with the session's stopwatch.ini to the first tick of the phase.
void EnterPhase(SimulatedPlatform& platform, CRQZStopwatchDlg& dlg, SessionPhase phase) {
    std::ofstream("stopwatch.ini", std::ios::binary | std::ios::trunc) << bench::SettingsText(bench::kEveryAidOn);
    dlg.DisableSessionJournal();  // ticks write no journal; a left-over one would ask to resume
    dlg.StartUp();
    dlg.OnBnClickedStart();  // the intro lap
    platform.AdvanceBy(static_cast<int64_t>(bench::kSettleMs));
    PressPastKeyLock(platform, dlg);  // set time 1
    if (phase == SessionPhase::SetTime1) return;
    platform.AdvanceBy(static_cast<int64_t>(bench::kSetTimeMs));
    PressPastKeyLock(platform, dlg);  // lap 1A
    if (phase == SessionPhase::PastCountdown) platform.AdvanceBy(kCountdownOverMs);
}

void ClockTick(benchmark::State& state, SessionPhase phase) {
    SimulatedStopwatch stopwatch;
    EnterPhase(stopwatch.platform, stopwatch.dlg, phase);
    for (auto _ : state) stopwatch.platform.AdvanceBy(10);
}

// Counts the calls that reach the window: what the window's control mirror
// lets through is what the Windows side turns into window-system calls, one each.
class CountingControls final : public Controls {
public:
    long calls = 0;
    void SetItemText(int, const std::string&) override { ++calls; }
    void SetCheck(int, int) override { ++calls; }
    void EnableItem(int, bool) override { ++calls; }
    void ShowItem(int, bool) override { ++calls; }
    void FocusItem(int) override { ++calls; }
    void SetSpinPos(int, int) override { ++calls; }
    void SetProgressPos(int, int) override { ++calls; }
};

// The large-print build's, as the Wine session runs it.
const ControlLayout kLargePrintLayout{ID_SECONDS_BAR_CHECK, ID_SECONDS_BAR};

class CountingPlatform final : public SimulatedPlatform {
public:
    CountingControls controls;
    void ShowView(const StopwatchView& view) override {
        SimulatedPlatform::ShowView(view);
        m_window.Show(view);
    }

private:
    ViewOnControls m_window{controls, kLargePrintLayout};
};

// The same phases; reported as window calls per tick.
void WindowCallsPerTick(benchmark::State& state, SessionPhase phase) {
    CountingPlatform platform;
    CRQZStopwatchDlg dlg(platform);
    platform.SetTickHandler([&dlg] { dlg.OnTimer(1); });
    platform.SetFieldChangeHandler([&dlg](int32_t minutes, int32_t seconds) { dlg.OnWaitingTimeEdited(minutes, seconds); });
    platform.SetOptionHandler([&dlg](Option option, int on) { dlg.OnOptionSwitched(option, on); });
    EnterPhase(platform, dlg, phase);
    platform.controls.calls = 0;
    long ticks = 0;
    for (auto _ : state) {
        platform.AdvanceBy(10);
        ++ticks;
    }
    state.counters["window_calls_per_tick"] = static_cast<double>(platform.controls.calls) / static_cast<double>(ticks);
}

BENCHMARK_CAPTURE(ClockTick, set_time_1, SessionPhase::SetTime1)->Iterations(kTicksPerPhase);
BENCHMARK_CAPTURE(ClockTick, lap_1A, SessionPhase::Lap1A)->Iterations(kTicksPerPhase);
BENCHMARK_CAPTURE(ClockTick, past_countdown, SessionPhase::PastCountdown)->Iterations(kTicksPerPhase);
BENCHMARK_CAPTURE(WindowCallsPerTick, set_time_1, SessionPhase::SetTime1)->Iterations(kTicksPerPhase);
BENCHMARK_CAPTURE(WindowCallsPerTick, lap_1A, SessionPhase::Lap1A)->Iterations(kTicksPerPhase);
BENCHMARK_CAPTURE(WindowCallsPerTick, past_countdown, SessionPhase::PastCountdown)->Iterations(kTicksPerPhase);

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
            stopwatch.dlg.GetTrial().TickCame();  // as if a tick had come since the last press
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
        ReadoutText clock;
        StopwatchView view;
        view.readouts[IndexOf(Readout::Clock)] = &clock;
        platform.SetTickHandler([&platform, &clock, &view] {
            const int64_t ms = platform.ReadClock();
            clock = (TickText() << Pad{ms / 60000, 2} << ":" << Pad{ms / 1000 % 60, 2} << "." << Pad{ms / 10 % 100, 2})
                        .View();
            view.changedReadouts = clock.TakeChange() ? uint64_t{1} << IndexOf(Readout::Clock) : 0;
            platform.ShowView(view);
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
