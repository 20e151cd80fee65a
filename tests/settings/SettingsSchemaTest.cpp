#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "settings/IniFile.h"
#include "settings/SettingsSchema.h"

namespace lapwatch::test {
namespace {

bool ReadsNumbers(const SettingKey& key) {
    return key.kind != SettingKind::KeyList && key.kind != SettingKind::Line;
}

// A default out of its range would be corrected, with a box, in every file the
// program writes itself.
TEST(SettingsSchemaTest, EachDefaultIsTakenByItsKey) {
    for (const SettingKey& key : kSettingKeys) {
        if (!ReadsNumbers(key) || key.fallback[0] == '\0') continue;
        const std::optional<int> number = AcceptedNumber(key, key.fallback);
        ASSERT_TRUE(number) << key.section << " " << key.name << "=" << key.fallback;
        EXPECT_EQ(*number, DefaultNumber(key)) << key.name;
    }
}

// A second row for the same line of the file would read what the first reads.
TEST(SettingsSchemaTest, EachKeyIsNamedOnceInItsSection) {
    std::set<std::pair<std::string, std::string>> named;
    for (const SettingKey& key : kSettingKeys)
        EXPECT_TRUE(named.insert({key.section, key.name}).second) << "[" << key.section << "] " << key.name;
}

// The file written at the first start reads as no file at all: each key of the
// default text gives its default, the others are absent. A section split by
// another one would hide its second part from the reader.
TEST(SettingsSchemaTest, TheDefaultTextReadsBackAsTheDefaults) {
    const IniText text(DefaultSettingsText());
    const std::string absent = "(absent)";
    for (const SettingKey& key : kSettingKeys) {
        const bool written = key.presence == SettingPresence::InDefaultText;
        EXPECT_EQ(text.Value(key.section, key.name, absent), written ? key.fallback : absent) << key.name;
    }
}

// How each kind reads a text, as files kept by hand have always been read.
TEST(SettingsSchemaTest, EachKindReadsItsNumbers) {
    const struct {
        SettingId key;
        const char* text;
        std::optional<int> number;
    } cases[] = {
        {kKeyLockTime, "12abc", 12},  // as atoi reads
        {kKeyLockTime, "", 0},
        {kKeyLockTime, " -3", -3},
        {kKeyLockTime, "99999999999", INT_MAX},  // beyond an int: out of every range
        {kKeyLockTime, "-99999999999", INT_MIN},
        {kPrecise, "1", 1},
        {kPrecise, "0", 0},
        {kPrecise, "01", std::nullopt},
        {kPrecise, "yes", std::nullopt},
        {kPrecise, "", std::nullopt},
        {kGpsPort, "com3", 3},
        {kGpsPort, "COM0003", 3},
        {kGpsPort, "COM", std::nullopt},
        {kGpsPort, "COM-1", std::nullopt},
        {kGpsPort, "LPT1", std::nullopt},
        {kGpsBaud, "0009600", 9600},  // seven digits
        {kGpsBaud, "00009600", std::nullopt},
        {kGpsBaud, "9600 ", std::nullopt},
        {kGpsFuelCrossings, "-0", std::nullopt},
        {kGpsFuelCrossings, "+1", std::nullopt},
        {kPrognoseX, "-30000", -30000},  // six characters
        {kPrognoseX, "-030000", std::nullopt},
        {kPrognoseX, "999999", 999999},
        {kPrognoseX, "-", std::nullopt},
        {kPrognoseX, "--5", std::nullopt},
        {kPrognoseX, "1e2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberIn(kSettingKeys[c.key], c.text), c.number) << kSettingKeys[c.key].name << "=" << c.text;
}

}  // namespace
}  // namespace lapwatch::test
