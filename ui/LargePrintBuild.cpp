#include "ui/BuildVariant.h"

namespace lapwatch {

const BuildVariant kThisBuild{kLargePrintLayout, {50, 25, 30}};

}  // namespace lapwatch
