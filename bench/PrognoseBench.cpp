// The cost of one fix's Prognose: it runs on the window's thread between two
// ticks, so it must stay far below the tick's period. A set lap of the 20.8 km
// synthetic track recorded at 25 Hz; a confirmation lap on it 1 % slower, fed
// fix by fix, and fixes that each come after a dropout of 5 s (the search then
// reaches some 500 m ahead).

#include <benchmark/benchmark.h>

#include <vector>

#include "prognose/Prognose.h"
#include "tests/support/RepeatedLap.h"

namespace lapwatch {
namespace {

constexpr int kSetLap1 = 2;
constexpr int kLap1A = 3;
constexpr int kPeriodMs = 40;
constexpr int64_t kHourMs = 3600000;

struct PrognoseDrive {
    test::SyntheticTrack track;
    test::SyntheticDrive drive{track, 3};
    std::vector<double> passings = drive.PassingSeconds(0.0);
    test::DriveOnGlobe setLapGlobe;
    test::DriveOnGlobe lapGlobe{setLapGlobe.origin, setLapGlobe.startUtcMs + kHourMs};

    test::RepeatedLap Lap(double stretch) const {
        return test::RepeatedLap(drive, passings[1], passings[2] - passings[1], {stretch});
    }
    std::vector<GpsFix> Fixes(double stretch, const test::DriveOnGlobe& globe) const {
        test::FixOptions options;
        options.periodMs = kPeriodMs;
        return test::FixesAlong(Lap(stretch).Path(), options, globe);
    }
};

const PrognoseDrive& Drive() {
    static const PrognoseDrive drive;
    return drive;
}

Prognose WithSetLap() {
    Prognose prognose;
    prognose.LapStarted(kSetLap1, static_cast<double>(Drive().setLapGlobe.startUtcMs));
    for (const GpsFix& fix : Drive().Fixes(1.0, Drive().setLapGlobe)) prognose.Add(fix);
    return prognose;
}

// Every step-th fix of the confirmation lap, lap after lap.
void FeedLap(benchmark::State& state, size_t step) {
    Prognose prognose = WithSetLap();
    const std::vector<GpsFix> fixes = Drive().Fixes(1.01, Drive().lapGlobe);
    size_t next = fixes.size();
    for (auto _ : state) {
        if (next >= fixes.size()) {
            prognose.LapStarted(kLap1A, static_cast<double>(Drive().lapGlobe.startUtcMs));
            next = 0;
        }
        prognose.Add(fixes[next]);
        benchmark::DoNotOptimize(prognose.Delta());
        next += step;
    }
}

void PrognoseFix(benchmark::State& state) { FeedLap(state, 1); }
BENCHMARK(PrognoseFix)->Unit(benchmark::kMicrosecond);

void PrognoseFixAfterDropout(benchmark::State& state) { FeedLap(state, 5000 / kPeriodMs); }
BENCHMARK(PrognoseFixAfterDropout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lapwatch
