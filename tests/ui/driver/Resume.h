#pragma once
// A trial survives the program killed in the middle of it: started again in
// the same folder, the program offers to resume the session.

#include <string>

#include "Layout.h"
#include "Report.h"

namespace lapwatch::uitest {

void RunResumeScenarios(Report& report, const BuildTraits& build, const std::wstring& exe,
                        const std::wstring& soundsFolder);

}  // namespace lapwatch::uitest
