#pragma once
// The session log, appended session by session in the working directory.

namespace lapwatch {

extern const char kLogFileName[];

}  // namespace lapwatch
