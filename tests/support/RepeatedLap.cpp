#include "tests/support/RepeatedLap.h"

#include <algorithm>
#include <cmath>

namespace lapwatch::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Braking to a standstill and pulling away, each a half cosine of the pace.
constexpr double kRampSeconds = kStopRampSeconds;

// The first lap's seconds passed during a ramp's first x seconds, at full
// pace 1: from full pace down (or from standstill up).
double RampDown(double x) { return 0.5 * x + kRampSeconds / (2.0 * kPi) * std::sin(kPi * x / kRampSeconds); }
double RampUp(double x) { return 0.5 * x - kRampSeconds / (2.0 * kPi) * std::sin(kPi * x / kRampSeconds); }

}  // namespace

RepeatedLap::RepeatedLap(const SyntheticDrive& drive, double firstLapStart, double firstLapSeconds, const LapPace& pace)
    : m_drive(drive), m_firstLapStart(firstLapStart), m_pace(pace) {
    m_stopStart = pace.stopAtSeconds * pace.stretch;
    const bool stops = pace.stopAtSeconds >= 0.0;
    // A stop costs its standing time and half of each ramp.
    m_duration = firstLapSeconds * pace.stretch + (stops ? pace.stopSeconds + kRampSeconds : 0.0);
}

double RepeatedLap::FirstLapSecondsAt(double seconds) const {
    const double k = m_pace.stretch;
    if (m_pace.stopAtSeconds < 0.0 || seconds <= m_stopStart) return seconds / k;
    const double braked = m_pace.stopAtSeconds + RampDown(kRampSeconds) / k;
    const double x = seconds - m_stopStart;
    if (x <= kRampSeconds) return m_pace.stopAtSeconds + RampDown(x) / k;
    const double pulling = x - kRampSeconds - m_pace.stopSeconds;
    if (pulling <= 0.0) return braked;
    if (pulling <= kRampSeconds) return braked + RampUp(pulling) / k;
    return braked + (RampUp(kRampSeconds) + pulling - kRampSeconds) / k;
}

double RepeatedLap::RateAt(double seconds) const {
    const double k = m_pace.stretch;
    if (m_pace.stopAtSeconds < 0.0 || seconds <= m_stopStart) return 1.0 / k;
    const double x = seconds - m_stopStart;
    if (x <= kRampSeconds) return 0.5 * (1.0 + std::cos(kPi * x / kRampSeconds)) / k;
    const double pulling = x - kRampSeconds - m_pace.stopSeconds;
    if (pulling <= 0.0) return 0.0;
    if (pulling <= kRampSeconds) return 0.5 * (1.0 - std::cos(kPi * pulling / kRampSeconds)) / k;
    return 1.0 / k;
}

TimedPath RepeatedLap::Path() const {
    return {m_duration, [this](double seconds) { return m_drive.PlaceAt(m_firstLapStart + FirstLapSecondsAt(seconds)); },
            [this](double seconds) {
                return RateAt(seconds) * m_drive.VelocityAt(m_firstLapStart + FirstLapSecondsAt(seconds));
            }};
}

}  // namespace lapwatch::test
