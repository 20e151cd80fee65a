#pragma once
// The smoke test of a release (Smoke.cpp).

#include <string>

#include "TestRun.h"

namespace lapwatch::uitest {

// Runs the program in its own folder; prints the checks and "N passed, N failed".
// Returns the exit code: 0 only when nothing failed.
int RunSmoke(const BuildTraits& build, const std::wstring& exe);

}  // namespace lapwatch::uitest
