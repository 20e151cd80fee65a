#pragma once
// A receiver's fixes with the stray ones taken out. A stray fix (multipath, a
// jump of the solution) lies far from where the fix before it and both fixes'
// speed and course put the car. A fix that disagrees so with the one before
// waits for the next: it stays when the next agrees with it (the car is
// there, the fix before was off), and is dropped otherwise. Clean fixes pass
// at once; only a disagreeing one costs a fix of latency.

#include <optional>
#include <vector>

#include "gps/Nmea.h"

namespace lapwatch {

// The later fix lies where the earlier one and both fixes' velocities put the
// car. Fixes too far apart in time to tell agree.
bool FixesAgree(const GpsFix& before, const GpsFix& after);

class FixFilter {
public:
    // Appends the fixes this one lets pass, in order: none while it waits.
    // Fixes without a position are left out.
    void Add(const GpsFix& fix, std::vector<GpsFix>& passed);
    bool IsWaiting() const { return m_waiting.has_value(); }

private:
    void Pass(const GpsFix& fix, std::vector<GpsFix>& passed);

    std::optional<GpsFix> m_lastPassed;
    std::optional<GpsFix> m_waiting;
};

}  // namespace lapwatch
