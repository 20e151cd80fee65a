/*
 * Binds this build to the standard layout and three fixed numbers.
 */
#include "ui/BuildVariant.h"

namespace lapwatch {

const BuildVariant kThisBuild{kStandardLayout, {35, 20, 25}};

}  // namespace lapwatch
