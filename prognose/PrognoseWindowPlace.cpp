/*
 * Reads and writes the window's kept rectangle and on-top switch, and picks the rectangle the
 * window opens in. That choice goes from the kept rectangle to the three sides of the main window
 * and, when no screen has room there, to a search for the place that covers least. Nothing here
 * converts pixels, so the rectangles of one call must share one scale. Right and bottom edges lie
 * just outside a rectangle, so neighbours that touch do not overlap.
 */
#include "prognose/PrognoseWindowPlace.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "settings/IniFile.h"

namespace lapwatch {

const char kPrognoseSection[] = "prognose";

// Screens left of or above the main one have negative places; no window of
// the Prognose is larger than a large screen.
constexpr PrognoseWindowKey kPrognoseWindowKeys[kPrognoseKeyCount] = {
    {"x", "", -30000, 30000},  {"y", "", -30000, 30000}, {"width", "", 80, 7680},
    {"height", "", 60, 4320}, {"ontop", "0", 0, 1},
};
// A missing row would leave the last name null and stop the build here. The order of the rows is
// not checked: they are looked up by PrognoseWindowKeyIndex and must follow it.
static_assert(kPrognoseWindowKeys[kPrognoseKeyCount - 1].name != nullptr);

namespace {

// A whole number within the key's range, and nothing else.
std::optional<int> ReadKey(const IniText& settings, PrognoseWindowKeyIndex index) {
    const PrognoseWindowKey& key = kPrognoseWindowKeys[index];
    const std::string text = settings.Value(kPrognoseSection, key.name, key.fallback);
    const size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    // Refuses an empty text, a lone minus and anything but digits after it. Six characters are
    // enough for "-30000" and keep atoi within the range of int.
    if (text.size() == digitsFrom || text.size() > 6 || text.find_first_not_of("0123456789", digitsFrom) != std::string::npos)
        return std::nullopt;
    const int value = std::atoi(text.c_str());
    if (value < key.min || value > key.max) return std::nullopt;
    return value;
}

// The caption's height at 96 DPI, about.
constexpr int kTitleStripHeight = 24;

long long OverlapArea(const WindowRect& a, const WindowRect& b) {
    const long long width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides are tested because two negative ones, from rectangles apart in both directions,
    // would multiply to a positive area.
    return width > 0 && height > 0 ? width * height : 0;
}

int Right(const WindowRect& rect) { return rect.x + rect.width; }
int Bottom(const WindowRect& rect) { return rect.y + rect.height; }

bool Contains(const WindowRect& outer, const WindowRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && Right(inner) <= Right(outer) && Bottom(inner) <= Bottom(outer);
}

// Moved the least into the screen; its left or top edge stays on the screen
// where the window is larger.
WindowRect SlidIn(WindowRect rect, const WindowRect& screen) {
    // The maximum comes last so that the left edge wins: 2000 wide at x 100 on a screen from 0 to
    // 1920 gives -80, then 0.
    rect.x = std::max(std::min(rect.x, Right(screen) - rect.width), screen.x);
    rect.y = std::max(std::min(rect.y, Bottom(screen) - rect.height), screen.y);
    return rect;
}

// A place beside the main window and how it may slide along that side.
struct Beside {
    WindowRect place;
    bool keepsX;  // right or left of it: up and down; below it: left and right
};

// Slid along its side onto a screen that holds it whole.
std::optional<WindowRect> OnAScreen(const Beside& beside, const std::vector<WindowRect>& screens) {
    for (const WindowRect& screen : screens) {
        WindowRect slid = SlidIn(beside.place, screen);
        // Only the slide along the side counts. The other coordinate is put back, so a place that
        // would have to move over the main window fails the test below.
        if (beside.keepsX)
            slid.x = beside.place.x;
        else
            slid.y = beside.place.y;
        if (Contains(screen, slid)) return slid;
    }
    return std::nullopt;
}

struct Cover {
    long long clock;
    long long controls;
    long long window;
    // Compared in order, so one pixel of the clock weighs more than any area of the controls.
    bool operator<(const Cover& other) const {
        return std::tie(clock, controls, window) < std::tie(other.clock, other.controls, other.window);
    }
};

Cover CoverOf(const WindowRect& rect, const MainWindowParts& main) {
    Cover cover{OverlapArea(rect, main.clock), 0, OverlapArea(rect, main.window)};
    // Where controls overlap each other, the shared area counts once for each of them.
    for (const WindowRect& control : main.controls) cover.controls += OverlapArea(rect, control);
    return cover;
}

// The least covering place has its edges on a screen's or on a part's edges.
WindowRect LeastCovering(int width, int height, const MainWindowParts& main, const std::vector<WindowRect>& screens) {
    std::vector<WindowRect> edges = main.controls;
    edges.push_back(main.window);
    edges.push_back(main.clock);
    std::optional<WindowRect> best;
    Cover bestCover{};
    for (const WindowRect& screen : screens) {
        // Candidates for the left and top edges: flush with the screen's borders, then just past
        // or just before each part. A part from x 100 to 300 gives a window 80 wide the places 300
        // and 20.
        std::vector<int> xs{screen.x, Right(screen) - width}, ys{screen.y, Bottom(screen) - height};
        for (const WindowRect& edge : edges) {
            xs.insert(xs.end(), {Right(edge), edge.x - width});
            ys.insert(ys.end(), {Bottom(edge), edge.y - height});
        }
        for (int x : xs)
            for (int y : ys) {
                const WindowRect place = SlidIn({x, y, width, height}, screen);
                const Cover cover = CoverOf(place, main);
                // Strictly less, so among equal places the first one found stays, on the earlier
                // screen.
                if (!best || cover < bestCover) best = place, bestCover = cover;
            }
    }
    // Without any screen there is no candidate, and the window goes below the main one.
    return best.value_or(WindowRect{main.window.x, Bottom(main.window), width, height});
}

}  // namespace

bool CanTakeHold(const WindowRect& window, const std::vector<WindowRect>& screens) {
    const WindowRect strip{window.x, window.y, window.width, std::min(window.height, kTitleStripHeight)};
    const long long area = static_cast<long long>(strip.width) * strip.height;
    // Half of the strip must lie on a single screen; shares on several are not added up. Of a
    // strip 400 wide and 24 high, 200 columns on a screen pass (2 * 4800 >= 9600) and 199 do not.
    return std::any_of(screens.begin(), screens.end(),
                       [&](const WindowRect& screen) { return 2 * OverlapArea(strip, screen) >= area; });
}

PrognoseWindowPlace ReadPrognoseWindowPlace(Platform& platform) {
    // A file that cannot be read counts as empty, which leaves the default place and on-top off.
    const IniText settings(ReadFileUpTo(platform, kSettingsFileName, std::string().max_size()).value_or(""));
    PrognoseWindowPlace place;
    place.onTop = ReadKey(settings, kPrognoseOnTop).value_or(0) == 1;
    const std::optional<int> x = ReadKey(settings, kPrognoseX), y = ReadKey(settings, kPrognoseY),
                             width = ReadKey(settings, kPrognoseWidth), height = ReadKey(settings, kPrognoseHeight);
    // All four or none: one bad number drops the whole rectangle, while the on-top switch read
    // above still holds.
    if (x && y && width && height) place.rect = WindowRect{*x, *y, *width, *height};
    return place;
}

WindowRect PrognoseWindowRect(const std::optional<WindowRect>& kept, int defaultWidth, int defaultHeight,
                              const MainWindowParts& main, const std::vector<WindowRect>& screens) {
    const bool held = kept && CanTakeHold(*kept, screens);
    if (held && OverlapArea(*kept, main.clock) == 0) return *kept;
    // A kept window that is refused only for covering the clock still passes on its size; one out
    // of reach loses that too.
    const int width = held ? kept->width : defaultWidth, height = held ? kept->height : defaultHeight;
    const WindowRect& window = main.window;
    const Beside sides[] = {
        {{Right(window), window.y, width, height}, true},
        {{window.x - width, window.y, width, height}, true},
        {{window.x, Bottom(window), width, height}, false},
    };
    for (const Beside& side : sides)
        if (const std::optional<WindowRect> place = OnAScreen(side, screens)) return *place;
    return LeastCovering(width, height, main, screens);
}

void WritePrognoseWindowPlace(Platform& platform, const PrognoseWindowPlace& place) {
    auto write = [&](PrognoseWindowKeyIndex index, int value) {
        platform.WriteProfile(kPrognoseSection, kPrognoseWindowKeys[index].name, std::to_string(value));
    };
    // Without a rectangle the four keys stay in the file as they were, and only the switch is
    // written.
    if (place.rect) {
        write(kPrognoseX, place.rect->x);
        write(kPrognoseY, place.rect->y);
        write(kPrognoseWidth, place.rect->width);
        write(kPrognoseHeight, place.rect->height);
    }
    write(kPrognoseOnTop, place.onTop ? 1 : 0);
}

}  // namespace lapwatch
