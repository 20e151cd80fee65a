#pragma once
// What the standard and the large-print build do differently in code: the
// identifiers of the seconds bar and its check box, and the heights of the
// three display fonts. Each program links its own compilation of
// BuildVariant.cpp, which takes the values from the build's header in ui/res.

#include "ui/ControlIds.h"

namespace lapwatch {

// Character-cell heights in pixels.
struct DisplayFontHeights {
    int clock;    // clock and countdown
    int setTime;  // set times 1 and 2
    int target;   // seconds to the set time
};

// The main window's dialog units, in pixels, at 96 DPI, where the font heights hold.
struct DialogUnits {
    int x;
    int y;
};

struct BuildVariant {
    ControlLayout layout;
    DisplayFontHeights fontHeights;
    DialogUnits unitsAt96Dpi;
};

extern const BuildVariant kThisBuild;

}  // namespace lapwatch
