#pragma once
// How a delta to the set lap is coloured and named, one scheme for the
// Prognose window and the Auswertung page: the colour says the direction and
// the size, the word the direction alone, so that it reads without colour.
// + is slower than the set lap, - faster.

#include <cstdint>
#include <optional>

namespace lapwatch {

enum class DeltaBand { None, FasterFar, Faster, OnTime, Slower, SlowerFar };

// The bands' limits in hundredths as the digits show them; a limit belongs to
// the band nearer the set lap.
constexpr int kOnTimeHundredths = 10;
constexpr int kNearHundredths = 50;

// None without a delta.
DeltaBand DeltaBandOf(std::optional<double> seconds);

struct DeltaBandStyle {
    DeltaBand band;
    const char* cssClass;  // the Auswertung's map, legend and charts
    uint32_t background;   // 0xRRGGBB
    uint32_t text;         // 0xRRGGBB, readable on the background
    const char* word;      // empty without a delta
};

// From fast to slow, None last.
extern const DeltaBandStyle kDeltaBands[6];

const DeltaBandStyle& StyleOf(DeltaBand band);

}  // namespace lapwatch
