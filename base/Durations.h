#pragma once
// Lengths of time that several parts of the stopwatch go by.

namespace lapwatch {

// The clock's tick: the window's timer period, and the simulated platform's.
constexpr int kTickPeriodMs = 10;

constexpr int kDayMs = 24 * 60 * 60 * 1000;

}  // namespace lapwatch
