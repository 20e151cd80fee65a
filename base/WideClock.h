#pragma once
// Widens the platform's 32-bit millisecond clock into a 64-bit count that
// carries across the wrap after 2^32 ms (about 49.7 days of uptime), so that a
// segment or session spanning the wrap is still timed correctly.

#include <cstdint>

namespace lapwatch {

class WideClock {
public:
    int64_t Widen(uint32_t raw) {
        if (m_hasReading && raw < m_lastRaw) m_carry += int64_t{1} << 32;
        m_hasReading = true;
        m_lastRaw = raw;
        return m_carry + raw;
    }

private:
    bool m_hasReading = false;
    uint32_t m_lastRaw = 0;
    int64_t m_carry = 0;
};

}  // namespace lapwatch

namespace lapwatch {

// The low 32 bits of a tick or millisecond count, as a signed int.
inline int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace lapwatch
