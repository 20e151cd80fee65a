#pragma once

#include <string>

#include "TestRun.h"

namespace lapwatch::uitest {

// A second copy started in the working folder of a running one ends without a
// window or a box, brings the first one's window to the front and leaves the
// folder's files as they were; a copy in another folder runs.
void CheckOneCopyPerFolder(TestRun& run, const std::wstring& exe);

}  // namespace lapwatch::uitest
