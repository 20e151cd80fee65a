#pragma once
// The session log, appended session by session in the working directory.

#include <string>

#include "base/Platform.h"

namespace lapwatch {

extern const char kLogFileName[];
extern const char kLogNotOpenedWarning[];
// After a segment line's fixed part: a press closed the segment while a
// receiver could have. Readers of the fixed columns read past it.
extern const char kPressLogMark[];

// The line that opens a session in the log, with its line ends as written.
std::string SessionLogHeader(const LocalDateTime& start);

}  // namespace lapwatch
