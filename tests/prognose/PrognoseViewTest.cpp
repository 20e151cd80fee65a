// What the Prognose window shows, decided by the core: the digits, their
// colour band and word, and the line under them, and when the window opens by
// itself.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "prognose/Prognose.h"
#include "prognose/PrognoseView.h"
#include "prognose/PrognoseWindowPlace.h"
#include "tests/support/GpsTrial.h"

namespace lapwatch::test {
namespace {

// The number goes with the kind: here it is the rate in "GPS 10 Hz", for a missing port it is the
// 7 of "COM7", and for a line just set it is not shown.
const GpsState kTenHz{GpsStateKind::Rate, 10};
// A default state stands for a receiver without a fix and reads "GPS: kein Fix".
const GpsState kNoFix{};

// The first four values go into the view function and the last four are what it must return. An
// empty delta gives the dash, no band colour and no word; an empty lap name leaves the lap out of
// the line.
struct ViewCase {
    const char* what;
    std::optional<double> delta;
    const char* lapName;
    // Shown in kilometres with two decimals, so 3254 m reads 3.25 km. A car still 4 m before the
    // line reads 0.00 km, not a negative distance. Without a delta the distance is left out, even
    // when metres are given.
    double metres;
    std::optional<GpsState> gps;  // nothing without [gps]
    const char* digits;
    DeltaBand band;
    const char* word;
    const char* line;
};

// The distance with the decimal point of the digits above it.
const ViewCase kViewCases[] = {
    {"slower", 0.844, "1A", 3254.0, kTenHz, "+0.84", DeltaBand::SlowerFar, "langsamer", "1A \xB7 GPS 10 Hz \xB7 3.25 km"},
    {"faster", -0.32, "2B", 100.0, kTenHz, "-0.32", DeltaBand::Faster, "schneller", "2B \xB7 GPS 10 Hz \xB7 0.10 km"},
    {"on it", 0.004, "3A", 20799.0, kTenHz, "=0.00", DeltaBand::OnTime, "im Soll", "3A \xB7 GPS 10 Hz \xB7 20.80 km"},
    {"a tenth", -0.1, "1A", 0.0, kTenHz, "-0.10", DeltaBand::OnTime, "im Soll", "1A \xB7 GPS 10 Hz \xB7 0.00 km"},
    {"half a second", 0.5, "1A", 0.0, kTenHz, "+0.50", DeltaBand::Slower, "langsamer", "1A \xB7 GPS 10 Hz \xB7 0.00 km"},
    {"well ahead", -0.62, "2A", 1500.0, kTenHz, "-0.62", DeltaBand::FasterFar, "schneller",
     "2A \xB7 GPS 10 Hz \xB7 1.50 km"},
    {"before the line", 0.0, "1A", -4.0, kTenHz, "=0.00", DeltaBand::OnTime, "im Soll", "1A \xB7 GPS 10 Hz \xB7 0.00 km"},
    {"the line just set", 0.2, "1B", 5.0, GpsState{GpsStateKind::LineSet, 0}, "+0.20", DeltaBand::Slower, "langsamer",
     "1B \xB7 Linie gesetzt \xB7 0.01 km"},
    {"no port", std::nullopt, "1A", 0.0, GpsState{GpsStateKind::PortMissing, 7}, "\x96", DeltaBand::None, "",
     "1A \xB7 GPS: COM7 fehlt"},
    {"no fix", std::nullopt, "1A", 3254.0, kNoFix, "\x96", DeltaBand::None, "", "1A \xB7 GPS: kein Fix"},
    {"outside a confirmation lap", std::nullopt, nullptr, 0.0, kTenHz, "\x96", DeltaBand::None, "", "GPS 10 Hz"},
    {"no receiver", std::nullopt, nullptr, 0.0, std::nullopt, "\x96", DeltaBand::None, "", "GPS aus"},
};

// The band follows the rounded digits: 0.844 becomes +0.84 and lies beyond half a second, while
// exactly 0.5 still belongs to the nearer band and exactly -0.1 still counts as on time.
TEST(PrognoseViewTest, DigitsBandWordAndLine) {
    for (const ViewCase& c : kViewCases) {
        const PrognoseView view = PrognoseViewOf(c.delta, c.lapName, c.metres, c.gps);
        EXPECT_EQ(view.digits, c.digits) << c.what;
        EXPECT_EQ(view.band, c.band) << c.what;
        EXPECT_EQ(view.word, c.word) << c.what;
        EXPECT_EQ(view.line, c.line) << c.what;
        // The digits never rely on the colour: a sign, or the dash without a delta.
        EXPECT_TRUE(view.digits == "\x96" || std::string("+-=").find(view.digits[0]) != std::string::npos) << c.what;
    }
}

// The stopwatch on a drive: set lap 1 from the second crossing, 1A from the third.
class StopwatchViewTest : public ::testing::Test {
protected:
    // The one press by hand, 200 ms after the first crossing, starts the session. From then on the
    // line given in the settings takes the laps, so feeding fixes past a crossing is enough to
    // reach the next lap.
    StopwatchViewTest() : trial("\r\nline=" + TheDrive().LineSetting()) { trial.PressAt(Crossing(0) + 200); }
    PrognoseView View() { return trial.dlg.GetPrognoseView(); }
    GpsTrial trial;
};

TEST_F(StopwatchViewTest, ShowsTheDeltaOnlyInAConfirmationLapWithAFix) {
    // A minute past the crossing is well inside set lap 1, which is being recorded and has nothing
    // to be compared with yet.
    trial.FeedUntil(Crossing(1) + 60000);
    EXPECT_EQ(View(), PrognoseViewOf(std::nullopt, nullptr, 0.0, kTenHz)) << "set lap 1";
    trial.FeedUntil(Crossing(2) + 60000);
    const Prognose& prognose = *trial.dlg.GetPrognose();
    // Without a delta the comparison below would hold with the dash on both sides and show nothing
    // about the digits.
    ASSERT_TRUE(prognose.Delta());
    EXPECT_EQ(View(), PrognoseViewOf(prognose.Delta(), "1A", prognose.MetresIntoLap(), kTenHz)) << "mid-1A";
    // The receiver falls silent: when the caption says so, the delta goes.
    trial.AdvanceBy(2900);
    // After 2.9 s of silence the last delta still stands, and after 3.1 s it is gone, so the limit
    // lies between the two. The lap name stays, because 1A is still running.
    EXPECT_NE(View().digits, "\x96") << "a fix or two missing";
    trial.AdvanceBy(200);
    EXPECT_EQ(View(), PrognoseViewOf(std::nullopt, "1A", 0.0, kNoFix)) << "no fix";
}

// Between a take-time and the next fix the Prognose still has the lap before.
TEST_F(StopwatchViewTest, ALapThatTheNextFixHasNotReachedShowsNoDelta) {
    trial.FeedUntil(Crossing(2) + 60000);
    // Takes the time by hand in the middle of 1A. The stopwatch is in 2A at once, while the
    // Prognose learns of it with the next fix; the view names the new lap but shows neither delta
    // nor distance of the old one.
    trial.dlg.OnBnClickedStart();
    EXPECT_EQ(View().digits, "\x96");
    EXPECT_EQ(View().line, "2A \xB7 GPS 10 Hz");
}

// Asking also uses up the answer: it is true once for a confirmation lap and then false until the
// next one starts, so a window the crew has closed stays closed for that lap.
TEST_F(StopwatchViewTest, TheWindowOpensOnceAtTheStartOfEachConfirmationLap) {
    trial.FeedUntil(Crossing(2) - 1000);
    EXPECT_FALSE(trial.dlg.TakePrognoseWindowOpening()) << "no confirmation lap yet";
    // Half a second past the crossing, so that fixes beyond the line have arrived and the lap has
    // changed.
    trial.FeedUntil(Crossing(2) + 500);
    EXPECT_TRUE(trial.dlg.TakePrognoseWindowOpening()) << "1A with set lap 1";
    EXPECT_FALSE(trial.dlg.TakePrognoseWindowOpening()) << "closed again during 1A";
    trial.FeedUntil(Crossing(3) + 500);
    EXPECT_TRUE(trial.dlg.TakePrognoseWindowOpening()) << "2A";
}

TEST(PrognoseWithoutGpsTest, ShowsTheDashAndNeverOpens) {
    Trial trial;
    // Start, introduction lap and set lap 1, so 1A is running here. Even so there is no lap name
    // in the view and no window, because there is no receiver to follow the lap with.
    trial.PressLaps({0, 700000, 700000});
    EXPECT_EQ(trial.dlg.GetPrognoseView(), PrognoseViewOf(std::nullopt, nullptr, 0.0, std::nullopt));
    EXPECT_FALSE(trial.dlg.TakePrognoseWindowOpening());
}

// The text of the [prognose] section and what must be read from it. An empty rect means the
// default place. The on-top flag is read by itself and survives a rect that is refused, as the
// case without a height shows.
struct PlaceCase {
    const char* section;
    std::optional<WindowRect> rect;
    bool onTop;
};

// One bad value drops the whole rect. The cases sit on the limits: a width of 80 is taken and 79
// is not, 7680 is and 7681 is not, a height of 4320 is and 4321 is not, an x of 30000 is and 30001
// is not. Values that are not plain whole numbers, such as 1e2, an empty one or --5, are refused
// too, and an ontop other than 1 counts as off.
const PlaceCase kPlaceCases[] = {
    {"x=100\r\ny=-50\r\nwidth=400\r\nheight=200\r\nontop=1", WindowRect{100, -50, 400, 200}, true},
    {"x=-30000\r\ny=30000\r\nwidth=80\r\nheight=60\r\nontop=0", WindowRect{-30000, 30000, 80, 60}, false},
    {"x=0\r\ny=0\r\nwidth=7680\r\nheight=4320", WindowRect{0, 0, 7680, 4320}, false},  // a large screen's
    {"x=100\r\ny=50\r\nwidth=30000\r\nheight=200", std::nullopt, false},               // wider than any screen
    {"x=100\r\ny=50\r\nwidth=7681\r\nheight=200", std::nullopt, false},
    {"x=100\r\ny=50\r\nwidth=400\r\nheight=4321", std::nullopt, false},
    {"", std::nullopt, false},
    {"x=100\r\ny=50\r\nwidth=400\r\nontop=1", std::nullopt, true},          // no height
    {"x=100\r\ny=50\r\nwidth=79\r\nheight=200", std::nullopt, false},        // too narrow
    {"x=30001\r\ny=50\r\nwidth=400\r\nheight=200", std::nullopt, false},     // beyond any screen
    {"x=1e2\r\ny=50\r\nwidth=400\r\nheight=200\r\nontop=2", std::nullopt, false},
    {"x=\r\ny=50\r\nwidth=400\r\nheight=200\r\nontop=yes", std::nullopt, false},
    {"x=--5\r\ny=50\r\nwidth=400\r\nheight=200", std::nullopt, false},
};

TEST(PrognoseWindowPlaceTest, ReadsThePlaceOrFallsBackToTheDefault) {
    for (const PlaceCase& c : kPlaceCases) {
        Trial trial(kQuietSettings + "\r\n\r\n[prognose]\r\n" + c.section);
        const PrognoseWindowPlace place = ReadPrognoseWindowPlace(trial.platform);
        EXPECT_EQ(place.onTop, c.onTop) << c.section;
        // Stops the test on a mismatch, since the lines below reach into the rect that was read.
        ASSERT_EQ(place.rect.has_value(), c.rect.has_value()) << c.section;
        // Without a rect there is no place to write back.
        if (!c.rect) continue;
        EXPECT_EQ(place.rect->x, c.rect->x) << c.section;
        EXPECT_EQ(place.rect->y, c.rect->y) << c.section;
        EXPECT_EQ(place.rect->width, c.rect->width) << c.section;
        EXPECT_EQ(place.rect->height, c.rect->height) << c.section;
        // What is read is written back unchanged.
        WritePrognoseWindowPlace(trial.platform, place);
        const PrognoseWindowPlace again = ReadPrognoseWindowPlace(trial.platform);
        EXPECT_EQ(again.rect->x, c.rect->x) << c.section;
        EXPECT_EQ(again.rect->height, c.rect->height) << c.section;
        EXPECT_EQ(again.onTop, c.onTop) << c.section;
    }
}

// The kept place is used only where the crew can take hold of the window:
// half its title strip on one screen.
TEST(PrognoseWindowPlaceTest, AWindowMostlyOffTheScreensIsNotWhereItWasKept) {
    // The second screen begins 200 px higher than the first and ends at y = 784, so a place right
    // of x = 1920 and below that is on neither screen.
    const std::vector<WindowRect> screens = {{0, 0, 1920, 1040}, {1920, -200, 1280, 984}};
    // Half is enough and less is not: at x = -180 a 360 px wide window has 180 px on the screen
    // and is held, at x = -190 it has 170 px and is not. Across both screens the parts are not
    // added up; from x = 1800 the right screen alone has 240 of the 360 px. What is visible below
    // the title strip does not help.
    const struct {
        const char* what;
        WindowRect window;
        bool held;
    } cases[] = {
        {"on the main screen", {100, 50, 400, 200}, true},
        {"on the screen beside", {2500, -150, 400, 200}, true},
        {"across both screens", {1800, 100, 360, 200}, true},
        {"half off the left edge", {-180, 100, 360, 200}, true},
        {"more than half off the left edge", {-190, 100, 360, 200}, false},
        {"30000 px wide, 10 px on the screen", {-29990, 100, 30000, 200}, false},
        {"the title strip above the screen, the rest on it", {100, -30, 400, 200}, false},
        {"half the title strip's height on the screen", {100, -12, 400, 200}, true},
        {"below the screen beside, beside the main one", {2500, 900, 400, 200}, false},
        {"on a screen no longer there", {-1500, 100, 400, 200}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(CanTakeHold(c.window, screens), c.held) << c.what;
    EXPECT_FALSE(CanTakeHold({100, 50, 400, 200}, {})) << "no screen";
}


// Where the window opens, on a screen 1920 x 1040 (work area) unless a case
// says otherwise, for a window of 360 x 200 by default.
constexpr int kWidth = 360, kHeight = 200;
const std::vector<WindowRect> kOneScreen = {{0, 0, 1920, 1040}};

// A main window's clock, start button and caption at their places in it.
MainWindowParts PartsOf(const WindowRect& window) {
    const WindowRect caption{window.x, window.y, window.width, 30};
    const WindowRect clock{window.x + 50, window.y + 40, 300, 80};
    const WindowRect start{window.x + 50, window.y + window.height - 60, 100, 50};
    // The clock is passed twice, by itself as the part to keep free and again among the controls
    // that count as covered.
    return {window, clock, {caption, clock, start}};
}


// Gives "1100,200 360x200", so that one comparison checks all four values and a failure shows both
// places.
std::string Describe(const WindowRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The sides are tried in the order right, left, below, first on the main window's own screen and
// then on another. Right of 400 + 1160 = 1560 the 360 px end exactly at 1920 and fit; with one
// pixel more they would end at 1921, so the window goes left, to 400 - 360 = 40. A window that
// would hang over the lower or right edge is pushed back: 1040 - 200 gives y = 840, and 640 - 360
// gives x = 280.
TEST(PrognoseWindowPlaceTest, BesideTheMainWindowWhereTheScreenHasRoom) {
    const struct {
        const char* what;
        std::vector<WindowRect> screens;
        WindowRect main;
        // Stays in force while it can be taken hold of and is clear of the clock. Over the clock
        // it loses its position but keeps its size; off the screens it loses both.
        std::optional<WindowRect> kept;
        WindowRect expected;
    } cases[] = {
        {"room on the right", kOneScreen, {400, 200, 700, 600}, std::nullopt, {1100, 200, kWidth, kHeight}},
        {"right as far as the screen reaches", kOneScreen, {400, 200, 1160, 600}, std::nullopt,
         {1560, 200, kWidth, kHeight}},
        {"one pixel short on the right: left", kOneScreen, {400, 200, 1161, 600}, std::nullopt,
         {40, 200, kWidth, kHeight}},
        {"at the right edge: left", kOneScreen, {1200, 200, 700, 600}, std::nullopt, {840, 200, kWidth, kHeight}},
        {"low on the screen: beside, moved up onto it", kOneScreen, {400, 900, 700, 130}, std::nullopt,
         {1100, 840, kWidth, kHeight}},
        {"as wide as the screen: below", kOneScreen, {0, 100, 1920, 600}, std::nullopt, {0, 700, kWidth, kHeight}},
        {"a narrow screen: below, moved left onto it", {{0, 0, 640, 1040}}, {300, 100, 340, 600}, std::nullopt,
         {280, 700, kWidth, kHeight}},
        {"filling its screen, a screen on the right", {{0, 0, 1920, 1040}, {1920, 0, 1280, 984}}, {0, 0, 1920, 1040},
         std::nullopt, {1920, 0, kWidth, kHeight}},
        {"filling its screen, a screen on the left", {{0, 0, 1920, 1040}, {-1280, 0, 1280, 984}}, {0, 0, 1920, 1040},
         std::nullopt, {-360, 0, kWidth, kHeight}},
        {"a kept place clear of the clock stays, over the start button too", kOneScreen, {400, 200, 700, 600},
         WindowRect{420, 720, 420, 240}, {420, 720, 420, 240}},
        {"a kept place over the clock is moved, in its size", kOneScreen, {400, 200, 700, 600},
         WindowRect{500, 250, 420, 240}, {1100, 200, 420, 240}},
        {"a kept place off the screens: the default place and size", kOneScreen, {400, 200, 700, 600},
         WindowRect{3000, 250, 420, 240}, {1100, 200, kWidth, kHeight}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(PrognoseWindowRect(c.kept, kWidth, kHeight, PartsOf(c.main), c.screens)), Describe(c.expected))
            << c.what;
}

// The shared area in pixels, 0 for rectangles that are apart or just touch.
long long Overlap(const WindowRect& a, const WindowRect& b) {
    const long long width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides must be tested: for rectangles apart in both directions the two negative lengths
    // would multiply to a positive area.
    return width > 0 && height > 0 ? width * height : 0;
}

// A main window that fills the one screen: the window goes where it covers
// none of the read-outs and buttons if there is such a place, else it leaves
// at least the clock free.
TEST(PrognoseWindowPlaceTest, WithoutRoomBesideItCoversTheLeast) {
    const WindowRect screen{0, 0, 1280, 1024};
    const WindowRect caption{0, 0, 1280, 30}, clock{20, 40, 600, 100};
    // In the last case the clock decides. At 0,30 the window would cover 5600 pixels less of the
    // controls, thanks to the gaps left of the clock and above it, but it would lie on the clock.
    // Away from the clock its whole 360 x 200 is covered ground, and that is the expected result.
    const struct {
        const char* what;
        std::vector<WindowRect> controls;
        long long covered;  // of the controls at the best place
    } cases[] = {
        {"a free corner", {caption, clock, {20, 900, 200, 60}, {700, 40, 560, 960}}, 0},
        {"a free middle", {caption, clock, {0, 140, 300, 884}, {700, 140, 580, 884}, {300, 900, 400, 124}}, 0},
        {"read-outs everywhere but the clock",
         {caption, clock, {0, 140, 1280, 884}, {620, 30, 660, 110}}, 360LL * 200},
    };
    for (const auto& c : cases) {
        // The main window is the screen itself, so there is no room on any side and no second
        // screen to move to.
        const MainWindowParts main{screen, clock, c.controls};
        const WindowRect place = PrognoseWindowRect(std::nullopt, kWidth, kHeight, main, {screen});
        long long covered = 0;
        // The controls of a case do not overlap one another, so the sum counts no pixel twice.
        for (const WindowRect& control : c.controls) covered += Overlap(place, control);
        EXPECT_EQ(Overlap(place, clock), 0) << c.what << ": " << Describe(place);
        EXPECT_EQ(covered, c.covered) << c.what << ": " << Describe(place);
        // The overlap with the screen equals the full area of the window, so no part of it hangs
        // over an edge to cover less.
        EXPECT_EQ(Overlap(place, screen), 360LL * 200) << c.what << ": on the screen, " << Describe(place);
    }
}

}  // namespace
}  // namespace lapwatch::test
