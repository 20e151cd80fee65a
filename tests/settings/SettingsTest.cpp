/*
 * Checks how the stopwatch window reads, corrects and saves its INI file by running whole
 * start-ups against a simulated platform. Most tests write a settings text, start the window on
 * it, then compare three things: the options as shown and as held, the messages raised, and the
 * bytes of the file. The expected texts are built from the default text by replacing single
 * values, so a stray change elsewhere in the file fails a test too. Out-of-range values fall into
 * groups treated differently: key-lock tunings are corrected with a message, hundredths silently,
 * and waiting times stay in the file until a save.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "replay/SimulatedStopwatch.h"
#include "tests/support/TrialFixture.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

// A relative name, so it means the file in the process's current working directory. A second
// stopwatch created while a station still exists therefore reads the file which the first one left
// behind.
const char kIni[] = "stopwatch.ini";

const char* const kDefaultText = kDefaultSettings;

// The default text with the value of one key replaced.
std::string With(const std::string& text, const std::string& key, const std::string& value) {
    // The c_str() pointers are valid only while key and value live, which covers this call. Calls
    // can be nested to change several keys, since the result is again a complete settings text.
    return SettingsWith({{key.c_str(), value.c_str()}}, text);
}
std::string With(const std::string& key, const std::string& value) { return With(kDefaultText, key, value); }

// The value in a key's first line of the text.
std::string ValueIn(const std::string& text, const std::string& key) {
    // The leading line feed ties the match to the start of a line, so a longer name that merely
    // ends in the key does not match. It also means that a key on the very first line of the text
    // counts as missing.
    const std::string start = "\n" + key + "=";
    const size_t at = text.find(start);
    if (at == std::string::npos) return "(missing)";
    const size_t valueStart = at + start.size();
    // Without a line end after the value, find_first_of returns npos; the difference is then still
    // a huge count, which substr cuts to the rest of the text. An empty value gives an empty
    // string, not "(missing)".
    return text.substr(valueStart, text.find_first_of("\r\n", valueStart) - valueStart);
}

// The umlauts are single bytes, as in the program's messages, not UTF-8. The literal is split
// after \xFC because a hex escape takes in every hex digit that follows, and the c of "ck" would
// be one; the l in the first word is not.
std::string KeyLockMessage(const char* range, const char* key, const char* fallback) {
    return std::string("Ung\xFCltiger INI-Eintrag: Wert muss zwischen ") + range + " liegen.\n\"" + key +
           "\" wurde zur\xFC" "ck auf \"" + fallback + "\" gesetzt";
}


// Pins only the file's name and the caption, so the rest of the wording can change without
// breaking the tests that use this.
void ExpectSettingsNotSaved(const ShownMessage& shown) {
    EXPECT_NE(shown.text.find("stopwatch.ini"), std::string::npos);
    EXPECT_EQ(shown.caption, "Fehler");
}

// What the window shows of the options after start-up.
struct Options {
    // Sound, logging and the seconds bar are held twice: as the state of the box, and as the
    // working copy or the bar's real visibility. A box that is set without its effect thus shows
    // up as a difference.
    int sound, soundOn, logging, loggingOn, keyLock, countdown, secondsBar, secondsBarVisible, hundredth;
    std::string minutes, seconds;
    // Milliseconds, unlike the file: keylock_time and keylock_pitlaps are multiplied by 60000,
    // keylock_buffer_sec by 1000. The defaults 11, 30 and 20 become 660000, 30000 and 1200000.
    int keyLockTimeMs, keyLockBufferMs, keyLockPitMs;

    static Options Of(SimulatedStopwatch& s) {
        SimulatedPlatform& p = s.platform;
        const CRQZStopwatchDlg& d = s.dlg;
        // Filled by position, so the order here must follow the declarations above. Two swapped
        // int members would still compile and compare the wrong things.
        return {p.Shown().Checked(Option::Sound),
                d.GetOptions().m_bSoundOn ? 1 : 0,
                p.Shown().Checked(Option::Logging),
                d.GetOptions().m_bLoggingOn != 0,
                p.Shown().Checked(Option::KeyLock),
                p.Shown().Checked(Option::Countdown),
                p.Shown().Checked(Option::SecondsBar),
                p.Shown().IsVisible(Display::SecondsBar),
                d.GetOptions().m_nHundredth,
                p.Shown().FieldText(WaitingField::Minutes),
                p.Shown().FieldText(WaitingField::Seconds),
                d.GetOptions().m_tKeyLockTimeMs,
                d.GetOptions().m_tKeyLockBufferMs,
                d.GetOptions().m_tKeyLockPitMs};
    }
    // Written out member by member: a new member has to be added here, or a difference in it goes
    // unnoticed, and in PrintTo, or a failure does not show it.
    bool operator==(const Options& o) const {
        return sound == o.sound && soundOn == o.soundOn && logging == o.logging && loggingOn == o.loggingOn &&
               keyLock == o.keyLock && countdown == o.countdown && secondsBar == o.secondsBar &&
               secondsBarVisible == o.secondsBarVisible && hundredth == o.hundredth && minutes == o.minutes &&
               seconds == o.seconds && keyLockTimeMs == o.keyLockTimeMs && keyLockBufferMs == o.keyLockBufferMs &&
               keyLockPitMs == o.keyLockPitMs;
    }
};

// GoogleTest finds this overload by its name and the argument's namespace, and uses it when an
// EXPECT_EQ on Options fails. Without it the failure would show the object's raw bytes.
void PrintTo(const Options& o, std::ostream* out) {
    *out << "sound " << o.sound << "/" << o.soundOn << " logging " << o.logging << "/" << o.loggingOn
         << " keylock " << o.keyLock << " countdown " << o.countdown << " bar " << o.secondsBar << "/"
         << o.secondsBarVisible << " hundredth " << o.hundredth << " wait " << o.minutes << ":" << o.seconds
         << " tunings " << o.keyLockTimeMs << "/" << o.keyLockBufferMs << "/" << o.keyLockPitMs;
}

// The window of a start with the default text: everything on but the
// countdown, waiting time 13:00, tenths.
const Options kDefaultOptions{1, 1, 1, 1, 1, 0, 1, 1, 0, "13", "0", 660000, 30000, 1200000};

class SettingsWithoutFileTest : public TrialTest {
protected:
    // The start-up is left to the fixture: the test body below calls no StartUp and finds the file
    // and the window's state ready.
    SettingsWithoutFileTest() : TrialTest("") {}
};

TEST_F(SettingsWithoutFileTest, CreatesTheDefaultFileAndStartsWithItsOptions) {
    const std::string written = ReadFile(kIni);
    EXPECT_EQ(written, kDefaultText);
    // The comparison above would still hold if the default text itself were changed by accident;
    // the fixed length catches an edit that adds or drops a character.
    EXPECT_EQ(written.size(), 199u);
    EXPECT_EQ(Options::Of(stopwatch), kDefaultOptions);
    EXPECT_TRUE(dlg.GetOptions().m_bSoundOn);
    EXPECT_EQ(dlg.GetOptions().m_nHundredth, 0);
    EXPECT_TRUE(platform.Shown().IsVisible(Display::SecondsBar));
    EXPECT_TRUE(platform.Messages().empty());
}

// The created file, read back, gives the window that the missing file gave.
TEST(SettingsTest, DefaultTextStartsLikeNoFile) {
    // Start::Later leaves the start to the explicit StartUp call, which gives a test the chance to
    // change the folder or install a hook after the file is written and before it is read.
    Trial station(kDefaultText, 0, Start::Later);
    station.stopwatch.StartUp();
    EXPECT_EQ(Options::Of(station.stopwatch), kDefaultOptions);
    EXPECT_EQ(ReadFile(kIni), kDefaultText);
    EXPECT_TRUE(station.platform.Messages().empty());
}

// Only the corrections write at load: a file with keys missing stays as it is.
TEST(SettingsTest, ExistingFileWithMissingKeysIsNotCompletedAtLoad) {
    // Bare line feeds, a comment and no [usercontrol] section at all: the comparison below would
    // also notice converted line ends. A missing tuning takes its default without a message,
    // whereas one present but empty is refused, as in the table of tunings further down.
    const char partial[] = "; hand-made\n[init]\nsound_on=0\n";
    Trial station(partial, 0, Start::Later);
    station.stopwatch.StartUp();
    EXPECT_EQ(ReadFile(kIni), partial);
    Options expected = kDefaultOptions;
    expected.sound = expected.soundOn = 0;
    EXPECT_EQ(Options::Of(station.stopwatch), expected);
    EXPECT_TRUE(station.platform.Messages().empty());
}

// The order of events matters here, not just the result: a value is corrected in the file first,
// then its message opens, and only then does the next key get its turn.
TEST(SettingsTest, ThreeBadKeyLockTuningsAreCorrectedOneAfterAnother) {
    const std::string bad =
        With(With(With("keylock_time", "0"), "keylock_buffer_sec", "121"), "keylock_pitlaps", "19");
    Trial station(bad, 0, Start::Later);
    std::vector<std::string> fileAtMessage;
    // The hook records the file and then installs itself again, so that one function sees each of
    // the three messages. It holds itself and the vector by reference, so both must outlive
    // StartUp.
    std::function<void()> look = [&] {
        fileAtMessage.push_back(ReadFile(kIni));
        station.platform.WhileMessageOpen(look);
    };
    station.platform.WhileMessageOpen(look);
    station.stopwatch.StartUp();

    const auto& messages = station.platform.Messages();
    ASSERT_EQ(messages.size(), 3u);
    const struct {
        const char* caption;
        std::string text;
        // At the first message keylock_time is already back at 11 while 121 and 19 are still in
        // place; at the second only the 19 is left; at the third the text is the default again.
        std::string file;  // the file while the message is open
    } expected[] = {
        {"keylock_time", KeyLockMessage("inklusive 1 und 15", "keylock_time", "11"),
         With(With("keylock_buffer_sec", "121"), "keylock_pitlaps", "19")},
        {"keylock_buffer_sec", KeyLockMessage("10 und 120", "keylock_buffer_sec", "30"),
         With("keylock_pitlaps", "19")},
        {"keylock_pitlaps", KeyLockMessage("inklusive 20 und 44", "keylock_pitlaps", "20"), kDefaultText},
    };
    // An ASSERT, because the loop below indexes this vector up to 2 and would read past its end if
    // a message had not called the hook.
    ASSERT_EQ(fileAtMessage.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(messages[i].caption, expected[i].caption);
        EXPECT_EQ(messages[i].text, expected[i].text);
        EXPECT_EQ(messages[i].style, static_cast<unsigned>(kMbIconError));
        EXPECT_EQ(fileAtMessage[i], expected[i].file);
    }
    EXPECT_EQ(ReadFile(kIni), kDefaultText);
    EXPECT_EQ(station.dlg.GetOptions().m_tKeyLockTimeMs, 660000);
    EXPECT_EQ(station.dlg.GetOptions().m_tKeyLockBufferMs, 30000);
    EXPECT_EQ(station.dlg.GetOptions().m_tKeyLockPitMs, 1200000);
}

// Each key read by a profile function would open the whole file again.
TEST(SettingsTest, StartUpReadsTheFileOnce) {
    // Neither text needs a correction, which keeps the count at one; after a message the file is
    // looked at afresh, as the next test shows. The second text adds a [gps] section with an empty
    // port, which must not cost another read.
    for (const std::string& text : {std::string(kDefaultText), std::string(kDefaultText) + "\r\n[gps]\r\nport=\r\n"}) {
        SCOPED_TRACE(text);
        Trial station(text, 0, Start::Later);
        station.stopwatch.StartUp();
        EXPECT_TRUE(station.platform.Messages().empty());
        EXPECT_EQ(station.platform.ReadsOf(kIni), 1);
    }
}

// The next tuning is read only after the message before it is dismissed.
TEST(SettingsTest, NextTuningIsReadAfterTheMessageIsDismissed) {
    Trial station(With(With("keylock_time", "0"), "keylock_buffer_sec", "121"), 0, Start::Later);
    // While the message about keylock_time is open, the file is replaced by one whose buffer is
    // 45. Had the 121 been read beforehand, it would have brought a second message and 30000;
    // instead there is one message and 45 * 1000 = 45000.
    station.platform.WhileMessageOpen([] { WriteFile(kIni, With("keylock_buffer_sec", "45")); });
    station.stopwatch.StartUp();
    ASSERT_EQ(station.platform.Messages().size(), 1u);
    EXPECT_EQ(station.platform.Messages()[0].caption, "keylock_time");
    EXPECT_EQ(station.dlg.GetOptions().m_tKeyLockBufferMs, 45000);
}

struct TuningCase {
    const char* key;
    const char* value;
    // A pointer to member lets one loop check three different fields; it is applied to the options
    // of each station with .* below.
    int StopwatchOptions::*member;
    int expectedMs;
    // Needed besides expectedMs, because a refused value can end in the same number as an accepted
    // one: keylock_pitlaps 19 and 20 both give 1200000, and only the message and the rewritten
    // file tell them apart.
    bool accepted;
};

TEST(SettingsTest, KeyLockTuningsAtTheEdgesOfTheirRanges) {
    using D = CRQZStopwatchDlg;
    // Each range is tried at both ends and one step beyond. Text is read up to the first character
    // that does not fit: "12abc" gives 12, so 720000, while "2 0" gives 2, which is below 10. The
    // huge numbers are chosen to land in range if they wrapped: 4294967297 is 2^32 + 1 and would
    // become 1, and 18446744073709551636 is 2^64 + 20 and would become 20.
    const TuningCase cases[] = {
        {"keylock_time", "1", &StopwatchOptions::m_tKeyLockTimeMs, 60000, true},
        {"keylock_time", "15", &StopwatchOptions::m_tKeyLockTimeMs, 900000, true},
        {"keylock_time", "0", &StopwatchOptions::m_tKeyLockTimeMs, 660000, false},
        {"keylock_time", "16", &StopwatchOptions::m_tKeyLockTimeMs, 660000, false},
        {"keylock_buffer_sec", "10", &StopwatchOptions::m_tKeyLockBufferMs, 10000, true},
        {"keylock_buffer_sec", "120", &StopwatchOptions::m_tKeyLockBufferMs, 120000, true},
        {"keylock_buffer_sec", "9", &StopwatchOptions::m_tKeyLockBufferMs, 30000, false},
        {"keylock_buffer_sec", "121", &StopwatchOptions::m_tKeyLockBufferMs, 30000, false},
        {"keylock_pitlaps", "20", &StopwatchOptions::m_tKeyLockPitMs, 1200000, true},
        {"keylock_pitlaps", "44", &StopwatchOptions::m_tKeyLockPitMs, 2640000, true},
        {"keylock_pitlaps", "19", &StopwatchOptions::m_tKeyLockPitMs, 1200000, false},
        {"keylock_pitlaps", "45", &StopwatchOptions::m_tKeyLockPitMs, 1200000, false},
        // Values as atoi reads them.
        {"keylock_time", "", &StopwatchOptions::m_tKeyLockTimeMs, 660000, false},
        {"keylock_time", "abc", &StopwatchOptions::m_tKeyLockTimeMs, 660000, false},
        {"keylock_time", "12abc", &StopwatchOptions::m_tKeyLockTimeMs, 720000, true},
        {"keylock_time", "+7", &StopwatchOptions::m_tKeyLockTimeMs, 420000, true},
        {"keylock_time", "-3", &StopwatchOptions::m_tKeyLockTimeMs, 660000, false},
        {"keylock_buffer_sec", "2 0", &StopwatchOptions::m_tKeyLockBufferMs, 30000, false},
        // Numbers beyond an int count as its largest or smallest value, never wrapped into range.
        {"keylock_time", "4294967297", &StopwatchOptions::m_tKeyLockTimeMs, 660000, false},
        {"keylock_time", "-4294967295", &StopwatchOptions::m_tKeyLockTimeMs, 660000, false},
        {"keylock_buffer_sec", "99999999999999999999999", &StopwatchOptions::m_tKeyLockBufferMs, 30000, false},
        {"keylock_pitlaps", "18446744073709551636", &StopwatchOptions::m_tKeyLockPitMs, 1200000, false},
    };
    for (const TuningCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const std::string file = With(c.key, c.value);
        Trial station(file, 0, Start::Later);
        station.stopwatch.StartUp();
        EXPECT_EQ(station.dlg.GetOptions().*c.member, c.expectedMs);
        const auto& messages = station.platform.Messages();
        if (c.accepted) {
            EXPECT_TRUE(messages.empty());
            // An accepted value is left as it was typed: "12abc" and "+7" stay in the file and are
            // not rewritten as plain numbers.
            EXPECT_EQ(ReadFile(kIni), file);
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].caption, c.key);
            EXPECT_EQ(messages[0].style, static_cast<unsigned>(kMbIconError));
            EXPECT_EQ(ReadFile(kIni), kDefaultText);  // corrected to the default value
        }
    }
}

// Unlike the key-lock tunings, this key is corrected without a message. The two large values are
// 2^32 + 1 and 2^32: wrapped, they would read as 1 and as an acceptable 0, so the expected rewrite
// to "0" shows that they count as out of range.
TEST(SettingsTest, HundredthOutsideZeroAndOneMeansTenthsAndIsRewritten) {
    const struct {
        const char* value;
        int hundredth;
        const char* fileValue;
    } cases[] = {{"2", 0, "0"}, {"-1", 0, "0"},  // "abc" reads as 0, which is accepted
                 {"abc", 0, "abc"}, {"1", 1, "1"}, {"0", 0, "0"},
                 {"4294967297", 0, "0"}, {"4294967296", 0, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Trial station(With("hundredth", c.value), 0, Start::Later);
        station.stopwatch.StartUp();
        EXPECT_EQ(station.dlg.GetOptions().m_nHundredth, c.hundredth);
        // For "abc" the expected text still holds "abc": the value read is a valid 0, so there is
        // nothing to correct.
        EXPECT_EQ(ReadFile(kIni), With("hundredth", c.fileValue));
        EXPECT_TRUE(station.platform.Messages().empty());
    }
}

// The minutes are accepted from 10 to 15 and the seconds from 0 to 59. Anything else shows 13 or
// 0, and "abc" counts as 0, which is valid for seconds but too small for minutes.
TEST(SettingsTest, WaitingTimeOutsideTheSpinRangesShowsTheDefault) {
    const struct {
        const char* key;
        const char* value;
        WaitingField field;
        const char* shown;
    } cases[] = {
        {"countdownmin", "16", WaitingField::Minutes, "13"}, {"countdownmin", "9", WaitingField::Minutes, "13"},
        {"countdownmin", "abc", WaitingField::Minutes, "13"}, {"countdownmin", "10", WaitingField::Minutes, "10"},
        {"countdownmin", "15", WaitingField::Minutes, "15"}, {"countdownsec", "60", WaitingField::Seconds, "0"},
        {"countdownsec", "-1", WaitingField::Seconds, "0"},  {"countdownsec", "59", WaitingField::Seconds, "59"},
        {"countdownsec", "1", WaitingField::Seconds, "1"},
        {"countdownmin", "4294967309", WaitingField::Minutes, "13"}, {"countdownsec", "4294967296", WaitingField::Seconds, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const std::string file = With(c.key, c.value);
        Trial station(file, 0, Start::Later);
        station.stopwatch.StartUp();
        EXPECT_EQ(station.platform.Shown().FieldText(c.field), c.shown);
        // The field's text and the number reported for it are checked separately, since saving
        // must not depend on a text that differs from the position behind it.
        EXPECT_EQ(station.platform.ReadingOf(c.field), std::atoi(c.shown));
        EXPECT_EQ(ReadFile(kIni), file);  // not corrected at load
        EXPECT_TRUE(station.platform.Messages().empty());
    }
}

TEST(SettingsTest, MinutesOutOfRangeAreWrittenBackOnlyOnClose) {
    Trial station(With("countdownmin", "16"), 0, Start::Later);
    station.stopwatch.StartUp();
    EXPECT_EQ(station.platform.Shown().FieldText(WaitingField::Minutes), "13");
    EXPECT_EQ(ReadFile(kIni), With("countdownmin", "16"));
    // Saving takes the minutes from the window, where 16 has already been replaced by 13. The
    // other six values are written as they were, so the whole file ends up equal to the default
    // text.
    station.dlg.SaveSettings();
    EXPECT_EQ(ReadFile(kIni), kDefaultText);
}

// A number typed outside the spin's range makes the position query report an
// error, which reaches the file as a number above 65535; the next start falls
// back to the default for it.
TEST(SettingsTest, TypedWaitingTimeOutsideTheRangeFallsBackAtTheNextStart) {
    const struct {
        WaitingField field;
        const char* key;
        const char* typed;
        const char* nextStart;
    } cases[] = {{WaitingField::Minutes, "countdownmin", "20", "13"}, {WaitingField::Minutes, "countdownmin", "", "13"},
                 {WaitingField::Seconds, "countdownsec", "75", "0"},  {WaitingField::Seconds, "countdownsec", "x", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " typed " + c.typed);
        Trial station(kDefaultText, 0, Start::Later);
        station.stopwatch.StartUp();
        station.platform.TypeIntoField(c.field, c.typed);
        station.dlg.SaveSettings();
        const std::string written = ValueIn(ReadFile(kIni), c.key);
        // The position query keeps the position in the low 16 bits and the error flag above them,
        // so any reported error makes the number larger than 65535. That is far outside both
        // ranges, which is why the next start can recognise it.
        EXPECT_GT(std::atol(written.c_str()), 65535) << written;

        // Created while the station is still alive, so it starts in the same folder and reads the
        // file just saved. It needs no text of its own.
        SimulatedStopwatch next;
        next.StartUp();
        EXPECT_EQ(next.platform.Shown().FieldText(c.field), c.nextStart);
        EXPECT_TRUE(next.platform.Messages().empty());
    }
}

struct SwitchCase {
    const char* key;
    const char* value;
    Option control;
    int checked;
};

TEST(SettingsTest, SwitchValuesAsTheWindowShowsThem) {
    // Two rules are at work. For sound_on, logging and keylock any number other than 0 checks the
    // box, so -1 and 7 do; activatecountdown takes only 1, so 2 and -1 leave it clear. The text is
    // cut as for the tunings: "1x" reads as 1, "x1" as 0.
    const SwitchCase cases[] = {
        {"sound_on", "0", Option::Sound, 0},          {"sound_on", "2", Option::Sound, 1},
        {"sound_on", "-1", Option::Sound, 1},         {"sound_on", "abc", Option::Sound, 0},
        {"sound_on", "", Option::Sound, 0},           {"logging", "0", Option::Logging, 0},
        {"logging", "7", Option::Logging, 1},           {"logging", "x1", Option::Logging, 0},
        {"keylock", "0", Option::KeyLock, 0},           {"keylock", "3", Option::KeyLock, 1},
        {"activatecountdown", "1", Option::Countdown, 1}, {"activatecountdown", "2", Option::Countdown, 0},
        {"activatecountdown", "-1", Option::Countdown, 0}, {"activatecountdown", "1x", Option::Countdown, 1},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Trial station(With(c.key, c.value), 0, Start::Later);
        station.stopwatch.StartUp();
        EXPECT_EQ(station.platform.Shown().Checked(c.control), c.checked);
        // The working copies follow their boxes.
        EXPECT_EQ(station.dlg.GetOptions().m_bSoundOn, station.platform.Shown().Checked(Option::Sound) != 0);
        // Compared for truth only, as the stored value need not be exactly 1. Both copies are
        // checked in every case, also when the key under test belongs to another box.
        EXPECT_EQ(station.dlg.GetOptions().m_bLoggingOn != 0, station.platform.Shown().Checked(Option::Logging) != 0);
        EXPECT_TRUE(station.platform.Messages().empty());
    }
}

// Only 0 and 1 change the bar's visibility; any other value checks the box and
// leaves the bar as the window creates it, visible. Which control is the bar
// in which build is the window's business (tests/ui/ViewBindingsTest.cpp).
TEST(SettingsTest, ProgressBarValueChecksTheBoxAndShowsOrHidesTheBar) {
    const struct {
        const char* value;
        int checked;
        bool visibleAfter;
    } cases[] = {
        {"1", 1, true}, {"0", 0, false}, {"5", 1, true}, {"-1", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("progressbar=") + c.value);
        Trial station(With("progressbar", c.value), 0, Start::Later);
        // Looked at before StartUp, to establish that the bar begins visible. Only then does
        // visibleAfter being true for 5 and -1 mean that the start left it alone.
        EXPECT_TRUE(station.platform.Shown().IsVisible(Display::SecondsBar)) << "as the window creates it";
        station.stopwatch.StartUp();
        EXPECT_EQ(station.platform.Shown().Checked(Option::SecondsBar), c.checked);
        EXPECT_EQ(station.dlg.GetOptions().m_bSecondsBar != 0, c.checked != 0);
        EXPECT_EQ(station.platform.Shown().IsVisible(Display::SecondsBar), c.visibleAfter);
    }
}

// A file in other case and with blanks is read like the default text.
TEST(SettingsTest, NamesInOtherCaseAndBlanksAreRead) {
    // The three values differ from the defaults 1, 1 and 11, so a name or section that was not
    // recognised would show up as a default. The blanks stand before the names and on both sides
    // of the equals sign and value.
    Trial station(
        "[INIT]\r\n Sound_On = 0 \r\nLOGGING=0\r\n\r\n[UserControl]\r\n KEYLOCK_TIME = 5 \r\n", 0, Start::Later);
    station.stopwatch.StartUp();
    EXPECT_EQ(station.platform.Shown().Checked(Option::Sound), 0);
    EXPECT_EQ(station.platform.Shown().Checked(Option::Logging), 0);
    EXPECT_EQ(station.dlg.GetOptions().m_tKeyLockTimeMs, 300000);
    EXPECT_TRUE(station.platform.Messages().empty());
}

// With nothing changed in the window, saving writes what was read: the file
// stays byte for byte, unknown lines, comments and line ends included.
TEST(SettingsTest, SavingUnchangedOptionsLeavesTheFileAsItWas) {
    // The values are all plain numbers in range, since one like countdownmin=16 would not survive
    // a save. The second text uses other values than the default, several at the ends of their
    // ranges. The third has bare line feeds, an unknown key, and a sound_on=0 under [other] that
    // must be neither read in place of the one in [init] nor overwritten by it.
    const char* files[] = {
        kDefaultText,
        "[init]\r\nsound_on=0\r\nlogging=0\r\nkeylock=0\r\nactivatecountdown=1\r\ncountdownmin=10\r\n"
        "countdownsec=59\r\nhundredth=1\r\nprogressbar=0\r\n\r\n[usercontrol]\r\nkeylock_time=15\r\n"
        "keylock_buffer_sec=10\r\nkeylock_pitlaps=44\r\n",
        "; written by hand\n[init]\nsound_on=1\n; logging is off for tests\nlogging=0\nmy_key=hello\n"
        "keylock=1\nactivatecountdown=0\ncountdownmin=14\ncountdownsec=30\nhundredth=0\nprogressbar=1\n\n"
        "[other]\nsound_on=0\n\n[usercontrol]\nkeylock_time=11\nkeylock_buffer_sec=30\nkeylock_pitlaps=20\n",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Trial station(file, 0, Start::Later);
        station.stopwatch.StartUp();
        station.dlg.SaveSettings();
        EXPECT_EQ(ReadFile(kIni), file);
        EXPECT_TRUE(station.platform.Messages().empty());
    }
}

TEST(SettingsTest, SaveWritesTheSevenKeysFromTheWindow) {
    const std::string file = "; keep me\r\n" + std::string(kDefaultText) + "\r\n[extra]\r\nx=1\r\n";
    Trial station(file, 0, Start::Later);
    station.stopwatch.StartUp();
    SimulatedPlatform& platform = station.platform;
    CRQZStopwatchDlg& dlg = station.dlg;
    // Each of the seven settings is moved away from its default, so that a key which the save
    // forgot would keep its old value in the file and fail the comparison.
    platform.SwitchOption(Option::Sound, 0);
    platform.SwitchOption(Option::Logging, 0);
    platform.SwitchOption(Option::SecondsBar, 0);
    platform.SwitchOption(Option::KeyLock, 0);
    platform.SwitchOption(Option::Countdown, 1);
    platform.TypeIntoField(WaitingField::Minutes, "11");
    platform.TypeIntoField(WaitingField::Seconds, "45");

    dlg.SaveSettings();

    const char* const written[][2] = {{"sound_on", "0"},          {"logging", "0"},       {"progressbar", "0"},
                                      {"keylock", "0"},           {"activatecountdown", "1"},
                                      {"countdownmin", "11"},     {"countdownsec", "45"}};
    // The expectation starts from the complete original and changes seven values. The leading
    // comment, the [extra] section, hundredth and the key-lock tunings must therefore come through
    // untouched.
    std::string expected = file;
    for (const auto& keyValue : written) expected = With(expected, keyValue[0], keyValue[1]);
    EXPECT_EQ(ReadFile(kIni), expected);
    EXPECT_TRUE(platform.Messages().empty());
}

// The seven keys go into [init], in their order, and nothing else is added.
TEST(SettingsTest, SaveAddsMissingKeysToTheInitSection) {
    // The last line has no line end, so the save has to supply one before it appends [init];
    // otherwise the section header would run on behind the 12. The 12 is in range, which keeps the
    // start from correcting the file itself.
    const char file[] = "; my settings\r\n[usercontrol]\r\nkeylock_time=12";
    Trial station(file, 0, Start::Later);
    station.stopwatch.StartUp();
    station.dlg.SaveSettings();
    EXPECT_EQ(ReadFile(kIni),
              "; my settings\r\n[usercontrol]\r\nkeylock_time=12\r\n[init]\r\nsound_on=1\r\nlogging=1\r\n"
              "progressbar=1\r\nkeylock=1\r\nactivatecountdown=0\r\ncountdownmin=13\r\ncountdownsec=0\r\n");
}

// Our own keys, added by hand under [usercontrol]: a value that does not parse
// whole is refused, reported naming the file, and corrected in the file, so the
// next start neither reports it again nor reads it otherwise.
TEST(SettingsTest, OwnKeysRefuseWhatDoesNotParseWholeAndCorrectTheFile) {
    // Exactly kProfileValueMaxChars long: 8 for PageDown, the commas, and 3 for F19. Cut by one
    // character it would end in F1, a different key, so the whole list is refused, PageDown
    // included.
    const std::string longList = "PageDown" + std::string(kProfileValueMaxChars - 11, ',') + "F19";
    // One character shorter than longList: 8 + (kProfileValueMaxChars - 9). It is read in full,
    // the empty entries between the commas are passed over without a message, and the file keeps
    // them.
    const std::string heldList = "PageDown" + std::string(kProfileValueMaxChars - 9, ',');
    // The precise cases are stricter than the older switches: "1abc" and "2" are refused, not read
    // as on. In the two NUL cases the explicit lengths 11 and 16 keep the bytes behind the NUL in
    // the string; a reader that stopped there would see a plain "1" or "13".
    const struct {
        const char* name;
        std::string line;  // "" for the key missing
        int precise;
        // Windows virtual-key codes in the order of the list: 0x22 is PageDown and 0x74 is F5.
        // Valid names are kept even when others beside them are refused.
        std::vector<unsigned> keys;
        std::string corrected;  // the line in the file after the start; "" when unchanged
        std::string message;    // a part of the message's text; "" for none
    } cases[] = {
        {"missing", "", 0, {}, "", ""},
        {"precise on", "precise=1", 1, {}, "", ""},
        {"precise off", "precise=0", 0, {}, "", ""},
        {"precise yes", "precise=yes", 0, {}, "precise=0", "Wert muss 0 oder 1 sein.\n\"precise\" wurde zur\xFC" "ck auf \"0\" gesetzt"},
        {"precise true", "precise=true", 0, {}, "precise=0", "Wert muss 0 oder 1 sein."},
        {"precise x", "precise=x", 0, {}, "precise=0", "Wert muss 0 oder 1 sein."},
        {"precise 1abc", "precise=1abc", 0, {}, "precise=0", "Wert muss 0 oder 1 sein."},
        {"precise 2", "precise=2", 0, {}, "precise=0", "Wert muss 0 oder 1 sein."},
        {"precise empty", "precise=", 0, {}, "precise=0", "Wert muss 0 oder 1 sein."},
        {"precise 1 NUL", std::string("precise=1\0x", 11), 0, {}, "precise=0", "Wert muss 0 oder 1 sein."},
        {"keys", "takekeys=PageDown, F5", 0, {0x22, 0x74}, "", ""},
        {"one wrong key", "takekeys=PageDown, Foo", 0, {0x22}, "takekeys=PageDown",
         "\"Foo\" wird ignoriert und aus der Datei entfernt."},
        {"two wrong keys", "takekeys=PageDown, Z, F5, 'PageDwn'", 0, {0x22, 0x74}, "takekeys=PageDown,F5",
         "\"Z\", \"'PageDwn'\" werden ignoriert und aus der Datei entfernt."},
        {"13 NUL junk", std::string("takekeys=13\0junk", 16), 0, {}, "takekeys=", " wird ignoriert"},
        {"a list the reader's buffer holds", "takekeys=" + heldList, 0, {0x22}, "",
         ""},
        {"a list that fills the reader's buffer", "takekeys=" + longList, 0, {}, "takekeys=",
         "Der Wert ist l\xE4nger als 498 Zeichen und wird ignoriert.\n\"takekeys\" wurde geleert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string head = std::string(kDefaultText) + "\r\n";
        Trial station(c.line.empty() ? std::string(kDefaultText) : head + c.line + "\r\n", 0, Start::Later);
        station.stopwatch.StartUp();
        EXPECT_EQ(station.dlg.GetOptions().m_bPrecise, c.precise);
        EXPECT_EQ(station.dlg.m_takeKeys, c.keys);
        const auto& messages = station.platform.Messages();
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty());
            // No message must also mean no rewriting: "PageDown, F5" keeps its blank here, whereas
            // a corrected list is written back joined by bare commas.
            EXPECT_EQ(ReadFile(kIni), c.line.empty() ? std::string(kDefaultText) : head + c.line + "\r\n");
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        // The caption of the message is the bare key, taken from the line up to its equals sign.
        const std::string key = c.line.substr(0, c.line.find('='));
        EXPECT_EQ(messages[0].caption, key);
        EXPECT_EQ(messages[0].style, static_cast<unsigned>(kMbIconError));
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix, which names the file.
        EXPECT_EQ(messages[0].text.rfind("Ung\xFCltiger INI-Eintrag in \"stopwatch.ini\": ", 0), 0u) << messages[0].text;
        EXPECT_NE(messages[0].text.find(c.message), std::string::npos) << messages[0].text;
        EXPECT_EQ(ReadFile(kIni), head + c.corrected + "\r\n");

        // Starts again in the same folder on the corrected file. It must be silent and give the
        // same options, which shows that the correction is itself a valid value with the same
        // meaning.
        SimulatedStopwatch next;
        next.StartUp();
        EXPECT_TRUE(next.platform.Messages().empty());
        EXPECT_EQ(next.dlg.GetOptions().m_bPrecise, c.precise);
        EXPECT_EQ(next.dlg.m_takeKeys, c.keys);
    }
}

// The defaults apply; the operator learns before the first press that nothing
// will be logged, and on closing that the options are not kept.
TEST(SettingsTest, UnwritableWorkingDirectoryRunsOnTheDefaultsAndSaysWhatIsNotKept) {
    Trial station("", 0, Start::Later);
    // Has to come before StartUp, which would otherwise create the settings file.
    station.directory.MakeUnwritable();
    station.stopwatch.StartUp();
    EXPECT_EQ(Options::Of(station.stopwatch), kDefaultOptions);
    ASSERT_EQ(station.platform.Messages().size(), 1u);
    // The one message at the start concerns the log file. That the settings file could not be
    // created is not mentioned until a save fails.
    EXPECT_NE(station.platform.Messages()[0].text.find("RQZ_Logfile.txt"), std::string::npos);
    EXPECT_FALSE(FileExists(kIni));

    station.platform.SwitchOption(Option::Sound, 0);
    station.dlg.SaveSettings();
    ASSERT_EQ(station.platform.Messages().size(), 2u);
    ExpectSettingsNotSaved(station.platform.Messages()[1]);
    EXPECT_FALSE(FileExists(kIni));
    // Said once per run, not again before every close question.
    station.dlg.SaveSettings();
    EXPECT_EQ(station.platform.Messages().size(), 2u);
}

// A folder that has taken the file's name counts as the file: nothing is
// created and every read falls back to the default; saving reports the failure.
TEST(SettingsTest, FolderNamedLikeTheFileLeavesTheDefaults) {
    Trial station("", 0, Start::Later);
    std::filesystem::create_directory(kIni);
    // The file inside makes it visible at the end whether saving replaced or emptied the folder.
    WriteFile(std::string(kIni) + "/inside.txt", "keep");
    station.stopwatch.StartUp();
    EXPECT_EQ(Options::Of(station.stopwatch), kDefaultOptions);
    EXPECT_TRUE(station.platform.Messages().empty());

    station.dlg.SaveSettings();
    // The second save fails like the first but adds no message, so the count below stays at one.
    station.dlg.SaveSettings();
    ASSERT_EQ(station.platform.Messages().size(), 1u);
    ExpectSettingsNotSaved(station.platform.Messages()[0]);
    EXPECT_TRUE(std::filesystem::is_directory(kIni));
    EXPECT_EQ(ReadFile(std::string(kIni) + "/inside.txt"), "keep");
}

}  // namespace
}  // namespace lapwatch::test
