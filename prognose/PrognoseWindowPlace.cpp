#include "prognose/PrognoseWindowPlace.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace lapwatch {

const char kPrognoseSection[] = "prognose";

// Screens left of or above the main one have negative places; no window of
// the Prognose is larger than a large screen.
constexpr PrognoseWindowKey kPrognoseWindowKeys[kPrognoseKeyCount] = {
    {"x", "", -30000, 30000},  {"y", "", -30000, 30000}, {"width", "", 80, 7680},
    {"height", "", 60, 4320}, {"ontop", "0", 0, 1},
};
static_assert(kPrognoseWindowKeys[kPrognoseKeyCount - 1].name != nullptr);

namespace {

// A whole number within the key's range, and nothing else.
std::optional<int> ReadKey(const IniText& settings, PrognoseWindowKeyIndex index) {
    const PrognoseWindowKey& key = kPrognoseWindowKeys[index];
    const std::string text = settings.Value(kPrognoseSection, key.name, key.fallback);
    const size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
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
    return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

bool CanTakeHold(const WindowRect& window, const std::vector<WindowRect>& screens) {
    const WindowRect strip{window.x, window.y, window.width, std::min(window.height, kTitleStripHeight)};
    const long long area = static_cast<long long>(strip.width) * strip.height;
    return std::any_of(screens.begin(), screens.end(),
                       [&](const WindowRect& screen) { return 2 * OverlapArea(strip, screen) >= area; });
}

PrognoseWindowPlace ReadPrognoseWindowPlace(Platform& platform) {
    const IniText settings(ReadFileUpTo(platform, kSettingsFileName, std::string().max_size()).value_or(""));
    PrognoseWindowPlace place;
    place.onTop = ReadKey(settings, kPrognoseOnTop).value_or(0) == 1;
    const std::optional<int> x = ReadKey(settings, kPrognoseX), y = ReadKey(settings, kPrognoseY),
                             width = ReadKey(settings, kPrognoseWidth), height = ReadKey(settings, kPrognoseHeight);
    if (x && y && width && height) place.rect = WindowRect{*x, *y, *width, *height};
    return place;
}

void WritePrognoseWindowPlace(Platform& platform, const PrognoseWindowPlace& place) {
    auto write = [&](PrognoseWindowKeyIndex index, int value) {
        platform.WriteProfile(kPrognoseSection, kPrognoseWindowKeys[index].name, std::to_string(value));
    };
    if (place.rect) {
        write(kPrognoseX, place.rect->x);
        write(kPrognoseY, place.rect->y);
        write(kPrognoseWidth, place.rect->width);
        write(kPrognoseHeight, place.rect->height);
    }
    write(kPrognoseOnTop, place.onTop ? 1 : 0);
}

}  // namespace lapwatch
