#pragma once
// Whether every text of the windows fits its control, at the pixels per inch
// the program was started with.

#include <string>

#include "TestRun.h"

namespace lapwatch::uitest {

// The main window's read-outs, each with the longest texts it can show; its
// check boxes' labels beside their marks; the logo and the seconds bar inside
// the window; every text of the About box and
// of the rules excerpt. Leaves the read-outs showing those texts.
void CheckTextsFit(TestRun& run, int dpi, const std::wstring& what);

}  // namespace lapwatch::uitest
