#pragma once
// The trial's limits that the stopwatch keeps to: the waiting time set for the
// waiting-zone countdown, and the total driving time.

namespace lapwatch {

// One field of the waiting time: the values it accepts, both ends included,
// and what it falls back to when it holds anything else, when the settings are
// loaded and when a tick finds it out of range.
struct WaitingTimeField {
    int min;
    int max;
    int loadFallback;
    int tickFallback;
};

constexpr WaitingTimeField kWaitingMinutes{10, 15, 13, 13};
constexpr WaitingTimeField kWaitingSeconds{0, 59, 0, 59};

constexpr int kDrivingTimeLimitMinutes = 200;

}  // namespace lapwatch
