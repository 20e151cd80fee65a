#pragma once
// The session journal's faults and its resume, seen from the window (JournalFaults.cpp).

#include <string>

#include "TestRun.h"

namespace lapwatch::uitest {

void CheckJournalWarningInCaption(TestRun& run, const std::wstring& exe);
void CheckCloseMidSessionAndResumeWithSpace(TestRun& run, const std::wstring& exe);

}  // namespace lapwatch::uitest
