#pragma once
// The section [prognose] of "stopwatch.ini": where the Prognose window was,
// how large, and whether it stays on top. Kept by the window when it is moved,
// resized or switched; a wrong or missing value puts it in its default place
// without a word, since nothing of the trial depends on it.

#include <cstddef>
#include <optional>
#include <vector>

#include "base/Platform.h"

namespace lapwatch {

// Pixels at 96 DPI; the window scales them to the screen's.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PrognoseWindowPlace {
    std::optional<WindowRect> rect;  // none: the default place
    bool onTop = false;
};

PrognoseWindowPlace ReadPrognoseWindowPlace(Platform& platform);

// Whether the crew can take hold of a window in its kept place: half its title
// strip lies on one of the screens (their work areas, in the same pixels).
// A window elsewhere goes to its default place.
bool CanTakeHold(const WindowRect& window, const std::vector<WindowRect>& screens);
void WritePrognoseWindowPlace(Platform& platform, const PrognoseWindowPlace& place);

// What of the main window the Prognose window must leave free, in screen pixels.
struct MainWindowParts {
    WindowRect window;
    WindowRect clock;                  // the running clock, never covered by a kept place
    std::vector<WindowRect> controls;  // read-outs, buttons and the caption
};

// Where the Prognose window opens, in the same pixels: the kept place where
// the crew can take hold of it and it leaves the clock free; else, in the
// kept or the default size, beside the main window on a screen with room for
// it (right, left, below), else where it covers least of the clock, then of
// the controls, then of the main window.
WindowRect PrognoseWindowRect(const std::optional<WindowRect>& kept, int defaultWidth, int defaultHeight,
                              const MainWindowParts& main, const std::vector<WindowRect>& screens);

}  // namespace lapwatch
