// One build's traits, taken from the build's own resource header, which its
// resource script reads too. CMake compiles this source once per build and
// names the header, the build and the variable (tests/wine/CMakeLists.txt).

#include "Layout.h"
#include LAPWATCH_BUILD_HEADER

namespace lapwatch::uitest {

extern const BuildTraits LAPWATCH_BUILD_TRAITS;
const BuildTraits LAPWATCH_BUILD_TRAITS{LAPWATCH_BUILD_NAME, L"" MAIN_CAPTION_GAP, ID_SECONDS_BAR,
                                        ID_SECONDS_BAR_CHECK, FONT_HEIGHT_CLOCK};

}  // namespace lapwatch::uitest
