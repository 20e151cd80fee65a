#pragma once
// The single keys that drive the stopwatch, looked at before any control sees them.

#include <cstddef>

#include "engine/RQZStopwatchDlg.h"

namespace lapwatch {

struct Shortcut {
    unsigned virtualKey;
    void (CRQZStopwatchDlg::*command)();  // nullptr: swallowed
};

extern const Shortcut kShortcuts[];
extern const std::size_t kShortcutCount;

}  // namespace lapwatch
