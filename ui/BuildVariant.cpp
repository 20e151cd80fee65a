// This build's layout, taken from its resource header, which the resource
// script reads too. Compiled once per program: LAPWATCH_BUILD_HEADER names the
// build's header (ui/CMakeLists.txt).

#include "ui/BuildVariant.h"
#include LAPWATCH_BUILD_HEADER

namespace lapwatch {

const BuildVariant kThisBuild{{ID_SECONDS_BAR_CHECK, ID_SECONDS_BAR},
                              {FONT_HEIGHT_CLOCK, FONT_HEIGHT_SET_TIME, FONT_HEIGHT_TARGET},
                              {MAIN_DIALOG_UNITS_AT_96_DPI}};

}  // namespace lapwatch
