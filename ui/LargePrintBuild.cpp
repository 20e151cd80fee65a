// This build's layout, taken from its resource header, which the resource script reads too.

#include "ui/BuildVariant.h"
#include "ui/res/build-large.h"

namespace lapwatch {

const BuildVariant kThisBuild{{ID_SECONDS_BAR_CHECK, ID_SECONDS_BAR},
                              {FONT_HEIGHT_CLOCK, FONT_HEIGHT_SET_TIME, FONT_HEIGHT_TARGET}};

}  // namespace lapwatch
