/*
 * Polls a condition against a deadline and looks once more after it passes, so late success still
 * counts.
 */
#include "Wait.h"

namespace lapwatch::uitest {

bool WaitUntil(const std::function<bool()>& condition, double timeoutMs, const Pace& pace) {
    const double deadline = pace.nowMs() + timeoutMs;
    while (!condition()) {
        if (pace.nowMs() >= deadline) return condition();
        Sleep(pace.stepMs);
    }
    return true;
}

}  // namespace lapwatch::uitest
