#pragma once
// The session log, appended session by session in the working directory.

#include <string>

#include "base/Platform.h"
#include "trial/LogFormat.h"

namespace lapwatch {

extern const char kLogNotOpenedWarning[];

// The line that opens a session in the log, with its line ends as written.
std::string SessionLogHeader(const LocalDateTime& start);

}  // namespace lapwatch
