#pragma once
// The driver's own time base: the high-resolution performance counter, in
// milliseconds since an arbitrary start.

#include <windows.h>

namespace lapwatch::bench {

inline double NowMs() {
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / ticksPerMs;
}

// Sleeps in short steps until the instant; never returns early.
inline void SleepUntil(double instantMs) {
    for (double left = instantMs - NowMs(); left > 0; left = instantMs - NowMs()) {
        Sleep(left > 2 ? static_cast<DWORD>(left - 1) : 0);
    }
}

// Polls the condition about every millisecond until it holds or the deadline
// passes; returns its last result.
template <typename Condition>
bool PollUntil(double deadlineMs, const Condition& condition) {
    while (!condition()) {
        if (NowMs() >= deadlineMs) return condition();
        Sleep(1);
    }
    return true;
}

}  // namespace lapwatch::bench
