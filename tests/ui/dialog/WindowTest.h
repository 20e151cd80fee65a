#pragma once
// The window base on its own, for a window of a class of our own and for a
// subclassed control (WindowTest.cpp).

#include "Report.h"

namespace lapwatch::uitest {

void RunWindowTests(Report& report);

}  // namespace lapwatch::uitest
