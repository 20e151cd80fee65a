#pragma once
// The stopwatch's one clock: the platform's millisecond clock, widened past
// its wrap. While a resumed session is rebuilt it reads what the journal
// recorded instead, and every part that must not act again (the files, the
// guard, the line) asks it whether a rebuild runs.

#include <cstdint>

#include "base/Platform.h"
#include "base/WideClock.h"

namespace lapwatch {

class SessionClock {
public:
    explicit SessionClock(Platform& platform) : m_platform(platform) {}

    int64_t Read() { return m_rebuilding ? m_rebuildReading : m_wide.Widen(m_platform.ReadClock()); }
    // A raw reading taken elsewhere (the receiver's thread stamps sentences).
    int64_t Widen(uint32_t raw) { return m_wide.Widen(raw); }

    bool IsRebuilding() const { return m_rebuilding; }
    void StartRebuild() { m_rebuilding = true; }
    void EndRebuild() { m_rebuilding = false; }
    // What the clock reads while a journaled event is rebuilt.
    void SetRebuildReading(int64_t reading) { m_rebuildReading = reading; }

private:
    Platform& m_platform;
    WideClock m_wide;
    bool m_rebuilding = false;
    int64_t m_rebuildReading = 0;
};

}  // namespace lapwatch
