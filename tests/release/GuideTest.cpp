// The crew's quick guide (release/LIESMICH.txt) states facts that the program
// holds as constants: keys, settings with their defaults and ranges, file names,
// the version. Each is checked against the constant, so that a change to the
// program cannot leave the guide behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "clock/Shortcuts.h"
#include "clock/TakeKeys.h"
#include "base/Cp1252.h"
#include "base/Format.h"
#include "trial/Segments.h"
#include "base/SoundFiles.h"
#include "trial/TrialLimits.h"
#include "gps/GpsSettings.h"
#include "gps/GpsState.h"
#include "journal/SessionJournal.h"
#include "journal/PrognoseTrace.h"
#include "log/GpsLog.h"
#include "log/SessionLog.h"
#include "prognose/PrognoseView.h"
#include "prognose/PrognoseWindowPlace.h"
#include "report/Report.h"
#include "settings/Settings.h"
#include "settings/SettingsSchema.h"
#include "ui/res/version.h"

namespace lapwatch::test {
namespace {

using Lines = std::vector<std::string>;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadGuideBytes() { return ReadBytes(LAPWATCH_GUIDE); }

class GuideTest : public ::testing::Test {
protected:
    GuideTest() : bytes(ReadGuideBytes()) {
        size_t start = 0;
        for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
            lines.push_back(bytes.substr(start, end - start));
        }
    }

    bool Says(const std::string& text) const { return bytes.find(text) != std::string::npos; }

    // The lines of the numbered section whose heading ends with the title.
    Lines Section(const std::string& title) const {
        static const std::regex heading("\\d+\\. .*");
        Lines section;
        bool inside = false;
        for (const std::string& line : lines) {
            if (std::regex_match(line, heading)) {
                inside = line.size() >= title.size() &&
                         line.compare(line.size() - title.size(), title.size(), title) == 0;
            } else if (inside) {
                section.push_back(line);
            }
        }
        return section;
    }

    std::string bytes;
    Lines lines;
};

TEST_F(GuideTest, IsWindows1252TextWithCrLfLines) {
    ASSERT_FALSE(bytes.empty()) << "cannot read " << LAPWATCH_GUIDE;
    EXPECT_EQ(bytes.compare(bytes.size() - 2, 2, "\r\n"), 0) << "the last line has no CR LF";
    size_t lineEnds = 0;
    for (size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lineEnds;
    EXPECT_EQ(lineEnds, std::count(bytes.begin(), bytes.end(), '\n')) << "a line ends in LF alone";
    EXPECT_EQ(lineEnds, std::count(bytes.begin(), bytes.end(), '\r')) << "a line ends in CR alone";
    // Notepad shows "für" only when the u umlaut is the one byte FC, not UTF-8's C3 BC.
    EXPECT_TRUE(Says("f\xFCr"));
    EXPECT_FALSE(Says("\xC3\xBC") || Says("\xC3\xA4") || Says("\xC3\xB6") || Says("\xC3\x9F"))
        << "the guide holds UTF-8";
}

TEST_F(GuideTest, NamesTheVersionOfTheVersionBlock) {
    EXPECT_TRUE(Says(std::string("Version ") + LAPWATCH_VERSION_TEXT)) << LAPWATCH_VERSION_TEXT;
}

TEST_F(GuideTest, NamesEveryFileTheProgramReadsOrWrites) {
    for (const std::string& file : {std::string(kSettingsFileName), std::string(kLogFileName),
                                    std::string(kTakeTimeSound), std::string(kLastSecondsSound),
                                    std::string(kSetTimeSound), std::string(kJournalFileName), SetAsideName(1),
                                    std::string(kReportPageName), std::string(kTraceFileName),
                                    std::string(kGpsLostSound), std::string(kGpsBackSound)}) {
        EXPECT_TRUE(Says(std::string("  ") + file + " ")) << file << " is not in the file list";
    }
}

// A second No keeps the first set-aside journal: the guide names the next
// name and how to bring one back.
TEST_F(GuideTest, SaysHowASetAsideJournalIsBroughtBack) {
    EXPECT_TRUE(Says(SetAsideName(2) + ", " + SetAsideName(3) + " ")) << "the numbered names";
    EXPECT_TRUE(Says(std::string("\r\n") + kJournalFileName + " umbenennen")) << "renamed back";
    EXPECT_TRUE(Says("Ja (vorgew\xE4hlt, auch mit der Leertaste)")) << "Yes is the resume question's default";
}

TEST_F(GuideTest, NamesTheSystemMenuItemOfThePage) {
    EXPECT_TRUE(Says(std::string("steht \"") + kReportMenuText + "\"")) << kReportMenuText;
}

// The window's caption, the main window's item that opens it, its own item,
// and the file a set-aside trace goes to.
TEST_F(GuideTest, NamesThePrognoseWindowAndItsMenuItems) {
    for (const char* text : {kPrognoseCaption, kPrognoseMenuText, kPrognoseOnTopText, kGpsOffText})
        EXPECT_TRUE(Says(std::string("\"") + text + "\"")) << text;
    EXPECT_TRUE(Says(TraceNameBeside(SetAsideName(1)))) << "the trace set aside";
}

TEST_F(GuideTest, CountsTheSegmentsAndThePresses) {
    EXPECT_TRUE(Says(Format("hat %d Abschnitte", kSegmentCount)));
    EXPECT_TRUE(Says(Format("Nach dem %d. Druck", kSegmentCount + 1)));
}

// The guide's "key=value" lines, by key: the value and the rest of the line.
struct SettingLine {
    std::string value;
    std::string explanation;
};

std::multimap<std::string, SettingLine> SettingLines(const Lines& lines) {
    static const std::regex setting(" +([A-Za-z_]+)=(\\S*) *(.*)");
    std::multimap<std::string, SettingLine> found;
    std::smatch match;
    for (const std::string& line : lines) {
        if (std::regex_match(line, match, setting)) found.insert({match[1], {match[2], match[3]}});
    }
    return found;
}

TEST_F(GuideTest, ListsEverySettingOnceWithItsDefault) {
    const auto settings = SettingLines(lines);
    for (const SettingKey& key : kSettingKeys) {
        ASSERT_EQ(settings.count(key.name), 1u) << key.name;
        EXPECT_EQ(settings.find(key.name)->second.value, key.fallback) << key.name;
    }
}

TEST_F(GuideTest, ListsNoSettingTheProgramDoesNotRead) {
    for (const auto& setting : SettingLines(lines)) {
        const std::string& name = setting.first;
        const bool known = std::any_of(std::begin(kSettingKeys), std::end(kSettingKeys),
                                       [&](const SettingKey& key) { return name == key.name; });
        EXPECT_TRUE(known) << name << "=" << setting.second.value;
    }
}

bool InSection(const SettingKey& key, const char* section) { return std::string(key.section) == section; }

// The owner's numbers; the other keys of [init] and [usercontrol] are switches, key names, or "0" and "1".
TEST_F(GuideTest, GivesTheRangeOfEverySettingThatHasOne) {
    const auto settings = SettingLines(lines);
    for (const SettingKey& key : kSettingKeys) {
        if (!(InSection(key, kInitSection) || InSection(key, kUserControlSection)) ||
            key.kind != SettingKind::Number || !HasRange(key))
            continue;
        const auto line = settings.find(key.name);
        ASSERT_NE(line, settings.end()) << key.name;
        EXPECT_NE(line->second.explanation.find(Format("erlaubt %d bis %d", key.min, key.max)), std::string::npos)
            << key.name << ": " << line->second.explanation;
    }
}

// The port as the crew writes it, the numbers as the other ranges, the line's length.
TEST_F(GuideTest, GivesTheRangesOfTheGpsSettings) {
    const auto settings = SettingLines(lines);
    for (const SettingKey& key : kSettingKeys) {
        if (!InSection(key, kGpsSection)) continue;
        const auto line = settings.find(key.name);
        ASSERT_NE(line, settings.end()) << key.name;
        const std::string range = key.kind == SettingKind::Port ? Format("COM%d bis COM%d", key.min, key.max)
                                  : key.kind == SettingKind::Line
                                      ? Format("%.0f bis %.0f m lang", kShortestLineMetres, kLongestLineMetres)
                                      : Format("erlaubt %d bis %d", key.min, key.max);
        EXPECT_NE(line->second.explanation.find(range), std::string::npos) << key.name << ": " << line->second.explanation;
    }
}

TEST_F(GuideTest, GivesTheRangesOfThePrognoseWindowsPlace) {
    const auto settings = SettingLines(Section("PROGNOSE"));
    for (const SettingKey& key : kSettingKeys) {
        if (!InSection(key, kPrognoseSection)) continue;
        const auto line = settings.find(key.name);
        ASSERT_NE(line, settings.end()) << key.name;
        const std::string range = Format("erlaubt %d bis %d", key.min, key.max);
        EXPECT_NE(line->second.explanation.find(range), std::string::npos) << key.name << ": " << line->second.explanation;
    }
}

TEST_F(GuideTest, GivesTheWaitingTimeWithItsRangeAndDefault) {
    const SettingKey& minutes = kSettingKeys[kCountdownMin];
    const SettingKey& seconds = kSettingKeys[kCountdownSec];
    EXPECT_TRUE(Says(Format("Erlaubt sind %d bis %d Minuten\r\nund %d bis %d Sekunden", minutes.min,
                            minutes.max, seconds.min, seconds.max)));
    EXPECT_TRUE(Says(Format("Standard ist %d:%02d.", std::stoi(minutes.fallback), std::stoi(seconds.fallback))));
}

// How the guide names a key and what it says the key does.
std::string KeyName(unsigned virtualKey) {
    if (virtualKey == 0x20) return "Leertaste";
    if (virtualKey == 0x1B) return "Esc";
    if (virtualKey >= 'A' && virtualKey <= 'Z') return std::string(1, static_cast<char>(virtualKey));
    return Format("<no German name for key 0x%02X>", virtualKey);
}

std::string ActionWords(void (CRQZStopwatchDlg::*command)()) {
    if (command == nullptr) return "tut nichts";
    if (command == &CRQZStopwatchDlg::OnBnClickedStart) return "Zeit nehmen";
    if (command == &CRQZStopwatchDlg::OnBnClickedPause) return "Pause";
    if (command == &CRQZStopwatchDlg::CorrectIfSegmentsClosed) return "Korrektur";
    return "<a command the guide does not know>";
}

// The key table: lines indented by two blanks, the key first; deeper indented
// lines continue the one before.
std::map<std::string, std::string> KeyTable(const Lines& section) {
    static const std::regex entry("  (\\S+) +(.*)");
    std::map<std::string, std::string> keys;
    std::smatch match;
    for (const std::string& line : section) {
        if (std::regex_match(line, match, entry)) keys[match[1]] = match[2];
    }
    return keys;
}

TEST_F(GuideTest, NamesEveryShortcutWithWhatItDoes) {
    const auto keys = KeyTable(Section("TASTEN"));
    for (size_t i = 0; i < kShortcutCount; ++i) {
        const Shortcut& shortcut = kShortcuts[i];
        const auto line = keys.find(KeyName(shortcut.virtualKey));
        ASSERT_NE(line, keys.end()) << KeyName(shortcut.virtualKey) << " is not in the key table";
        EXPECT_EQ(line->second.rfind(ActionWords(shortcut.command), 0), 0u)
            << KeyName(shortcut.virtualKey) << ": " << line->second;
    }
}

TEST_F(GuideTest, NamesNoKeyTheProgramIgnores) {
    const auto keys = KeyTable(Section("TASTEN"));
    ASSERT_FALSE(keys.empty());
    for (const auto& key : keys) {
        const std::string& name = key.first;
        const bool known = std::any_of(kShortcuts, kShortcuts + kShortcutCount,
                                       [&](const Shortcut& s) { return KeyName(s.virtualKey) == name; });
        EXPECT_TRUE(known) << name << ": " << key.second;
    }
}

TEST_F(GuideTest, SaysHowTheClockShowsTenths) {
    EXPECT_TRUE(Says(Format("Mit %s=0 zeigt\r\nsie Zehntel: ihre letzte Ziffer ist dann immer 0",
                            kSettingKeys[kHundredth].name)));
    EXPECT_STREQ(kSettingKeys[kHundredth].fallback, "0");
}

TEST_F(GuideTest, GivesTheDrivingTimeLimitThatTurnsTheTotalTimeRed) {
    EXPECT_TRUE(Says(Format("Ab %d Minuten wird die Gesamtzeit rot.", kDrivingTimeLimitMinutes)));
}

// The buttons are named with the window's own texts (the resource scripts are UTF-8).
TEST_F(GuideTest, NamesTheButtonsThatEndAMeasurementAsTheWindowDoes) {
    const std::string resources =
        ReadBytes(LAPWATCH_RESOURCES "/main-dialog.rc") + ReadBytes(LAPWATCH_RESOURCES "/build-standard.h");
    static const std::regex button("  (\"[^\"]+\") +.*");
    std::vector<std::string> named;
    std::smatch match;
    for (const std::string& line : Section("ABLAUF"))
        if (std::regex_match(line, match, button)) named.push_back(match[1]);
    EXPECT_EQ(named.size(), 3u);
    for (const std::string& name : named)
        EXPECT_NE(resources.find(Cp1252ToUtf8(name)), std::string::npos) << Cp1252ToUtf8(name);
}

// "Z, K, Esc und F10 sind belegt.": each of them is refused in takekeys=.
TEST_F(GuideTest, TheKeysItCallsTakenAreRefusedAsTakeKeys) {
    const std::string sentence = "Z, K, Esc und F10 sind belegt.";
    ASSERT_TRUE(Says(sentence));
    for (const char* key : {"Z", "K", "Esc", "F10"})
        EXPECT_EQ(ParseTakeKeys(key).wrong, std::vector<std::string>{key}) << key;
}

// A program started from inside the zip misses its sound files; the guide and
// the program's notice name the same way out.
TEST_F(GuideTest, SaysToUnzipFirstAndWhatAMissingSoundFileDoes) {
    EXPECT_TRUE(Says("Zuerst entpacken: Rechtsklick auf die ZIP-Datei, \"Alle extrahieren\"."));
    EXPECT_TRUE(Says("Fehlt eine .wav-Datei, bleibt dieser Ton stumm; Windows\r\nspielt keinen Ersatzton."));
}

// The guide's example of the settings box is quoted as the program words it.
TEST_F(GuideTest, QuotesTheGpsSettingsBoxAsTheProgramWordsIt) {
    const std::string example = std::string(kSettingsFileName) + ", [" + kGpsSection + "] guard=1";
    ASSERT_TRUE(Says("\"" + example + "\"")) << example;
    const std::string box = GpsSettingProblemsText({{"guard", "1", "Es gilt 30."}}, kSettingsFileName);
    EXPECT_NE(box.find("\n" + example + "\n"), std::string::npos) << box;
}

// The log's mark of a segment a press took while a receiver could have, and
// the caption's warning of a line the settings file did not take, quoted as
// the program writes them.
TEST_F(GuideTest, QuotesThePressMarkAndTheUnsavedLineAsTheProgramWritesThem) {
    const std::string mark = kPressLogMark;
    EXPECT_TRUE(Says("\"" + mark.substr(mark.find_first_not_of(' ')) + "\"")) << mark;
    EXPECT_TRUE(Says(std::string("\"") + kLineNotSavedWarning + "\"")) << kLineNotSavedWarning;
}

// The caption's GPS states as the program writes them, each at the start of
// its line, and the file of the receiver's sentences among the folder's files.
TEST_F(GuideTest, NamesTheCaptionsGpsStatesAndTheGpsFile) {
    using Kind = GpsStateKind;
    const GpsState states[] = {
        {Kind::Opening, 3},
        {Kind::PortMissing, 3},
        {Kind::PortTaken, 3},
        {Kind::Silent, 3},
        {Kind::NotNmea, 0},
        {Kind::NoFix, 0},
        {Kind::Rate, 10},
        {Kind::Rate, 1, 9600},
        {Kind::Rate, 10, 0, SetupOutcome::Done, ReceiverMaker::Ublox},
        {Kind::Rate, 1, 0, SetupOutcome::Refused, ReceiverMaker::Ublox},
        {Kind::Rate, 1, 0, SetupOutcome::Unknown, ReceiverMaker::Unknown},
        {Kind::LineSet, 0},
        {Kind::LineMissed, 0},
        {Kind::NoLine, 0},
    };
    for (const GpsState& state : states)
        EXPECT_TRUE(Says("\r\n  " + GpsStateText(state) + "  ")) << GpsStateText(state);
    EXPECT_TRUE(Says(std::string("\r\n  ") + kGpsLogFileName + "  ")) << "in the folder's files";
}

}  // namespace
}  // namespace lapwatch::test
