#pragma once
// The driver's own time bases, in milliseconds since an arbitrary start: the
// high-resolution performance counter, and the system's tick count.

#include <windows.h>

namespace lapwatch::uitest {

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

inline double TickCountMs() { return static_cast<double>(GetTickCount64()); }

// Sleeps in short steps until the instant; never returns early.
inline void SleepUntil(double instantMs) {
    for (double left = instantMs - NowMs(); left > 0; left = instantMs - NowMs()) {
        Sleep(left > 2 ? static_cast<DWORD>(left - 1) : 0);
    }
}

}  // namespace lapwatch::uitest
