#pragma once
// Waiting for a condition by polling, with a generous limit: nothing in the
// driver relies on the machine being fast.

#include <windows.h>

#include <functional>

#include "Clock.h"

namespace lapwatch::uitest {

namespace timeout {
constexpr DWORD kWindowAppears = 60000;  // the first start in a fresh prefix is slow
constexpr DWORD kVisibleEffect = 20000;  // a click, a key, a clock tick
constexpr DWORD kProcessEnds = 30000;
constexpr DWORD kMessageAnswered = 5000;  // a sent message, such as WM_GETTEXT
}  // namespace timeout

// How a wait looks at its condition: the clock it counts the time on and the
// pause between two looks.
struct Pace {
    double (*nowMs)();
    DWORD stepMs;
};

// The window tests wait for what a person would see; a measurement waits for
// the instant an effect shows, and looks about every millisecond.
constexpr Pace kTestPace{TickCountMs, 20};
constexpr Pace kMeasurePace{NowMs, 1};

// Polls the condition until it holds or the time is up; returns its last result.
bool WaitUntil(const std::function<bool()>& condition, double timeoutMs, const Pace& pace = kTestPace);

}  // namespace lapwatch::uitest
