#include "prognose/LapDelta.h"

#include <cmath>
#include <cstdlib>

#include "base/Format.h"

namespace lapwatch {
namespace {

// The stretch of the set lap's path searched around the place matched last:
// a little behind it (noise, a car standing still), and ahead as far as a car
// can have gone since, so a dropout of a few seconds finds the place again
// while a part of the track that passes close by later is not in reach.
constexpr double kSearchBehindMetres = 25.0;
constexpr double kSearchAheadMetres = 25.0;
constexpr double kFastestMs = 100.0;
// Farther from the set lap's path the car is not on it (or the fix is wrong).
constexpr double kFarthestOffMetres = 40.0;
// Below this the set lap's speed gives no ratio worth following.
constexpr double kSlowestReferenceMs = 2.0;
// How long the place found from positions takes to pull the one carried on
// by the speeds: GPS speed over ground is much steadier than its position.
constexpr double kSmoothingSeconds = 0.5;

}  // namespace

std::optional<double> LapDelta::Add(double secondsIntoLap, Vec2 position, std::optional<double> speedMs) {
    const double reach = kSearchAheadMetres + kFastestMs * (secondsIntoLap - m_matchedAt);
    const std::optional<TracePlace> place = m_reference->NearestWithin(
        position, m_matchedDistance - kSearchBehindMetres, m_matchedDistance + reach);
    if (!place || place->offMetres > kFarthestOffMetres) return std::nullopt;
    const double setLapSeconds = SetLapSecondsAt(secondsIntoLap, *place, speedMs);
    m_matchedDistance = place->distance;
    m_matchedAt = secondsIntoLap;
    return secondsIntoLap - setLapSeconds;
}

// The set lap's clock runs, at the car's place, at the ratio of the car's
// speed to the set lap's speed there: it stands still while the car waits.
// Carried on so from the last fix and pulled towards the place found, the
// noise of single positions mostly cancels.
double LapDelta::SetLapSecondsAt(double secondsIntoLap, const TracePlace& place, std::optional<double> speedMs) {
    const double elapsed = secondsIntoLap - m_matchedAt;
    const bool hasRatio = speedMs && place.speed >= kSlowestReferenceMs;
    const double ratio = hasRatio ? *speedMs / place.speed : 0.0;
    double seconds = place.seconds;
    if (m_setLapSeconds && hasRatio && m_hasSpeedRatio && elapsed > 0.0 && elapsed <= kLongestFixGapSeconds) {
        const double carried = *m_setLapSeconds + elapsed * 0.5 * (m_lastSpeedRatio + ratio);
        const double pull = 1.0 - std::exp(-elapsed / kSmoothingSeconds);
        seconds = carried + pull * (place.seconds - carried);
    }
    m_setLapSeconds = seconds;
    m_lastSpeedRatio = ratio;
    m_hasSpeedRatio = hasRatio;
    return seconds;
}

// Like every time of the stopwatch: milliseconds truncated to hundredths.
int DeltaHundredths(double seconds) { return static_cast<int>(std::llround(seconds * 1000.0) / 10); }

std::string PrognoseText(std::optional<double> deltaSeconds) {
    return deltaSeconds ? SignedHundredthsText(DeltaHundredths(*deltaSeconds)) : "\x96";
}

}  // namespace lapwatch
