// The one colour scheme of the delta: each band once, told apart by its
// colour and class, its digits readable on it.

#include "prognose/DeltaBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace lapwatch::test {
namespace {

// The relative luminance and contrast ratio of the web's accessibility rules.
double Luminance(uint32_t rgb) {
    double sum = 0.0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int channel = 0; channel < 3; ++channel) {
        const double value = ((rgb >> (16 - 8 * channel)) & 0xFF) / 255.0;
        const double linear = value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        sum += weights[channel] * linear;
    }
    return sum;
}

double Contrast(uint32_t a, uint32_t b) {
    const double lighter = std::max(Luminance(a), Luminance(b)), darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

TEST(DeltaBandTest, EachBandOnceWithAColourAndClassOfItsOwnAndReadableDigits) {
    constexpr double kReadable = 4.5;  // the rules' least contrast for normal text
    std::set<DeltaBand> bands;
    std::set<uint32_t> backgrounds;
    std::set<std::string> classes;
    for (const DeltaBandStyle& style : kDeltaBands) {
        const std::string name = style.cssClass;
        EXPECT_TRUE(bands.insert(style.band).second) << name;
        EXPECT_TRUE(backgrounds.insert(style.background).second) << name;
        EXPECT_TRUE(classes.insert(name).second) << name;
        EXPECT_EQ(&StyleOf(style.band), &style) << name;
        EXPECT_GE(Contrast(style.background, style.text), kReadable) << name;
    }
}

// The word says the direction where the colour cannot.
TEST(DeltaBandTest, TheWordSaysTheDirection) {
    const struct {
        double delta;
        const char* word;
    } cases[] = {{-0.8, "schneller"}, {-0.3, "schneller"}, {0.05, "im Soll"}, {0.3, "langsamer"}, {0.8, "langsamer"}};
    for (const auto& c : cases) EXPECT_STREQ(StyleOf(DeltaBandOf(c.delta)).word, c.word) << c.delta;
    EXPECT_STREQ(StyleOf(DeltaBandOf(std::nullopt)).word, "");
}

}  // namespace
}  // namespace lapwatch::test
