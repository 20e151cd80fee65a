#pragma once
// The section [prognose] of "stopwatch.ini": where the Prognose window was,
// how large, and whether it stays on top. Kept by the window when it is moved,
// resized or switched; a wrong or missing value puts it in its default place
// without a word, since nothing of the trial depends on it.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/Platform.h"

namespace lapwatch {

extern const char kPrognoseSection[];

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

struct PrognoseWindowKey {
    const char* name;
    const char* fallback;  // what an absent key reads as: the default place
    int min;               // the range, both ends included
    int max;
};
enum PrognoseWindowKeyIndex { kPrognoseX, kPrognoseY, kPrognoseWidth, kPrognoseHeight, kPrognoseOnTop, kPrognoseKeyCount };
extern const PrognoseWindowKey kPrognoseWindowKeys[kPrognoseKeyCount];

PrognoseWindowPlace ReadPrognoseWindowPlace(Platform& platform);

// Whether the crew can take hold of a window in its kept place: half its title
// strip lies on one of the screens (their work areas, in the same pixels).
// A window elsewhere goes to its default place.
bool CanTakeHold(const WindowRect& window, const std::vector<WindowRect>& screens);
void WritePrognoseWindowPlace(Platform& platform, const PrognoseWindowPlace& place);

}  // namespace lapwatch
