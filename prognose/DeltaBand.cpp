/*
 * Sorts a delta to the set lap into one of six bands and gives each band its colours, CSS class
 * and word.
 */
#include "prognose/DeltaBand.h"

#include <cstdlib>
#include <iterator>

#include "prognose/LapDelta.h"

namespace lapwatch {

// White on the dark colours, black on the light ones.
const DeltaBandStyle kDeltaBands[6] = {
    {DeltaBand::FasterFar, "band-schnell-weit", 0x0d47a1, 0xffffff, "schneller"},
    {DeltaBand::Faster, "band-schnell", 0x64b5f6, 0x000000, "schneller"},
    {DeltaBand::OnTime, "band-genau", 0x2e7d32, 0xffffff, "im Soll"},
    {DeltaBand::Slower, "band-langsam", 0xef9a9a, 0x000000, "langsamer"},
    {DeltaBand::SlowerFar, "band-langsam-weit", 0xb71c1c, 0xffffff, "langsamer"},
    {DeltaBand::None, "band-ohne", 0x999999, 0x000000, ""},
};

DeltaBand DeltaBandOf(std::optional<double> seconds) {
    if (!seconds) return DeltaBand::None;
    const int hundredths = DeltaHundredths(*seconds);
    // Both limits are inclusive and meet hundredths already cut: 0.109 s becomes 10 and is still
    // on time, 0.11 s is Slower, 0.50 s too, 0.51 s SlowerFar.
    if (std::abs(hundredths) <= kOnTimeHundredths) return DeltaBand::OnTime;
    if (hundredths > 0) return hundredths <= kNearHundredths ? DeltaBand::Slower : DeltaBand::SlowerFar;
    return -hundredths <= kNearHundredths ? DeltaBand::Faster : DeltaBand::FasterFar;
}

const DeltaBandStyle& StyleOf(DeltaBand band) {
    for (const DeltaBandStyle& style : kDeltaBands)
        if (style.band == band) return style;
    // Reached only by a value without a row; it gets the None row, which must therefore stay last.
    return kDeltaBands[std::size(kDeltaBands) - 1];
}

}  // namespace lapwatch
