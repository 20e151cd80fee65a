/*
 * Pins down how single values are read from and written to an INI file, judged by the exact bytes
 * on disk. The larger tests walk a table: a case puts its text into the same test file, replacing
 * that of the case before, makes its call and compares both the result and the whole file. Reads
 * must leave the file as it was; writes may touch only the line of their key, and are read back.
 * The rest covers UTF-16 text, NUL bytes, a missing file, and places that cannot be written, where
 * a read gives the fallback and a write returns false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/IniFile.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

const char kIni[] = "test.ini";
const char kFallback[] = "fallback";
// No case holds either fallback as a value, so reading twice with different ones tells a value
// found in the file from a fallback handed back.
const char kOtherFallback[] = "other";

// The directory object lives for one test, as GoogleTest builds a new fixture each time; tests
// that expect no file at the start depend on that.
class IniFileTest : public ::testing::Test {
protected:
    ScopedWorkingDirectory directory;
};

// The text as Notepad saves it as "Unicode": little-endian UTF-16 after its mark.
std::string Utf16Of(const std::string& cp1252) {
    std::string bytes = "\xFF\xFE";
    // Braces make a string of the two characters c and NUL; parentheses would mean c times NUL. A
    // high byte of zero is right for bytes up to 7F and from A0 on, where Windows-1252 and Unicode
    // agree, so callers keep to those.
    for (char c : cp1252) bytes += std::string{c, '\0'};
    return bytes;
}

struct ReadCase {
    const char* what;
    // A std::string, since UTF-16 text is full of NUL bytes, at which a char pointer would end.
    std::string content;
    const char* section;
    const char* key;
    std::string expected;  // kFallback when the read must fall back
};

TEST_F(IniFileTest, ReadsLikeTheProfileFunctions) {
    // The first match in the section wins, names are compared without regard to case, and blanks
    // or tabs around a name or value are dropped, as is a pair of quotes. A key with nothing after
    // its equals sign gives an empty text, not the fallback. The literals with \xDF are split
    // before the e because e is a hex digit and would join the escape.
    const ReadCase cases[] = {
        {"plain", "[init]\r\nsound_on=0\r\n", "init", "sound_on", "0"},
        {"names in other case", "[INIT]\r\nSound_On=0\r\n", "init", "SOUND_ON", "0"},
        {"present but empty", "[init]\r\nsound_on=\r\n", "init", "sound_on", ""},
        {"only blanks", "[init]\r\nsound_on=  \t \r\n", "init", "sound_on", ""},
        {"missing section", "[other]\r\nsound_on=0\r\n", "init", "sound_on", kFallback},
        {"missing key", "[init]\r\nlogging=0\r\n", "init", "sound_on", kFallback},
        {"empty file", "", "init", "sound_on", kFallback},
        {"key only in the next section", "[init]\r\n[usercontrol]\r\nsound_on=0", "init", "sound_on", kFallback},
        {"same key, first section", "[usercontrol]\r\nkeylock=5\r\n[init]\r\nkeylock=1\r\n", "usercontrol",
         "keylock", "5"},
        {"same key, second section", "[usercontrol]\r\nkeylock=5\r\n[init]\r\nkeylock=1\r\n", "init", "keylock",
         "1"},
        {"same key twice in its section", "[init]\r\nkeylock=5\r\nKEYLOCK=1\r\n", "init", "keylock", "5"},
        {"longer key is another key", "[init]\r\nkeylock_time=5\r\n", "init", "keylock", kFallback},
        {"blanks around name and value", "[init]\r\n  sound_on  =  7  \r\n", "init", "sound_on", "7"},
        {"tabs around name and value", "[init]\r\n\tsound_on\t=\t7\t\r\n", "init", "sound_on", "7"},
        {"blanks around the section line", "  [init]  \r\nsound_on=7\r\n", "init", "sound_on", "7"},
        {"blanks inside the value stay", "[init]\r\nname= a b \r\n", "init", "name", "a b"},
        {"LF line ends", "[init]\nsound_on=7\nlogging=0\n", "init", "sound_on", "7"},
        {"CR line ends", "[init]\rsound_on=7\rlogging=0\r", "init", "logging", "0"},
        {"CR ends the key's section", "[init]\rsound_on=7\r[x]\rlogging=0", "init", "logging", kFallback},
        {"CR LF, LF and CR mixed", "[x]\r\na=1\n[init]\rsound_on=7\r\n", "init", "sound_on", "7"},
        {"last line without line end", "[init]\r\nsound_on=7", "init", "sound_on", "7"},
        {"equals sign in the value", "[init]\r\nname=a=b\r\n", "init", "name", "a=b"},
        {"quoted value", "[init]\r\nname=\"a b\"\r\n", "init", "name", "a b"},
        {"comment is no key", "[init]\r\n;sound_on=0\r\n", "init", "sound_on", kFallback},
        {"key after a comment", "[init]\r\n;sound_on=0\r\nsound_on=1\r\n", "init", "sound_on", "1"},
        {"Windows-1252 bytes", "[init]\r\nname= Stra\xDF" "e \x80\r\n", "init", "name", "Stra\xDF" "e \x80"},
        {"saved as UTF-16", Utf16Of("[init]\r\nname = \xE4\r\n"), "init", "name", "\xE4"},
        {"value cut to 499 characters", "[init]\r\nname=" + std::string(600, 'x') + "\r\n", "init", "name",
         std::string(499, 'x')},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(kIni, c.content);
        EXPECT_EQ(ReadIniValue(kIni, c.section, c.key, kFallback), c.expected);
        // A value that is present never depends on the fallback.
        const std::string withOther = c.expected == kFallback ? kOtherFallback : c.expected;
        // With a missing key the two reads give "fallback" and then "other"; with sound_on=0 both
        // give "0".
        EXPECT_EQ(ReadIniValue(kIni, c.section, c.key, kOtherFallback), withOther);
        EXPECT_EQ(ReadFile(kIni), c.content);  // reading changes nothing
    }
}

TEST_F(IniFileTest, MissingFileYieldsTheFallbackAndIsNotCreated) {
    EXPECT_EQ(ReadIniValue(kIni, "init", "sound_on", kFallback), kFallback);
    EXPECT_EQ(ReadIniValue(kIni, "init", "sound_on", ""), "");
    EXPECT_FALSE(FileExists(kIni));
}

struct WriteCase {
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST_F(IniFileTest, WriteChangesOnlyTheLineOfItsKey) {
    // A replaced line is written anew as key=value with its own line end: "  sound_on = 1 \r\n"
    // becomes "sound_on=0\r\n". An added line goes behind the last line of the section that is not
    // blank and ends in CR LF even in an LF file, so c=3 lands after a=1 and before the blank
    // line. A last line without a line end gets one first, or the new line would run on from it. A
    // missing section is appended at the end with its header.
    const WriteCase cases[] = {
        {"replace in its line", "[init]\r\nsound_on=1\r\nlogging=1\r\n", "init", "sound_on", "0",
         "[init]\r\nsound_on=0\r\nlogging=1\r\n"},
        {"replace keeps LF line ends", "[init]\nsound_on=1\nlogging=1\n", "init", "sound_on", "0",
         "[init]\nsound_on=0\nlogging=1\n"},
        {"replace in a last line without line end", "[init]\r\nsound_on=1", "init", "sound_on", "0",
         "[init]\r\nsound_on=0"},
        {"replace an empty value", "[init]\r\nsound_on=\r\nlogging=1\r\n", "init", "sound_on", "1",
         "[init]\r\nsound_on=1\r\nlogging=1\r\n"},
        {"write an empty value", "[init]\r\nsound_on=1\r\n", "init", "sound_on", "",
         "[init]\r\nsound_on=\r\n"},
        {"replace in the second of two sections with the key",
         "[usercontrol]\r\nkeylock=5\r\n[init]\r\nkeylock=1\r\n", "init", "keylock", "0",
         "[usercontrol]\r\nkeylock=5\r\n[init]\r\nkeylock=0\r\n"},
        {"mixed file, only the key's line changes",
         "; my settings\n[init]\r\nfoo=bar\n  sound_on = 1 \r\n\r\n[other]\nx=1", "init", "sound_on", "0",
         "; my settings\n[init]\r\nfoo=bar\nsound_on=0\r\n\r\n[other]\nx=1"},
        {"add before the blank line that ends the section",
         "[init]\r\na=1\r\n\r\n[usercontrol]\r\nb=2", "init", "c", "3",
         "[init]\r\na=1\r\nc=3\r\n\r\n[usercontrol]\r\nb=2"},
        {"add before trailing blank lines of the file", "[init]\r\na=1\r\n\r\n\r\n", "init", "c", "3",
         "[init]\r\na=1\r\nc=3\r\n\r\n\r\n"},
        {"add to a section that has only its header", "[init]\r\n\r\n[x]\r\ny=1\r\n", "init", "c", "3",
         "[init]\r\nc=3\r\n\r\n[x]\r\ny=1\r\n"},
        {"add after a last line without line end", "[init]\r\na=1", "init", "c", "3",
         "[init]\r\na=1\r\nc=3\r\n"},
        {"add to a header without line end", "[init]", "init", "c", "3", "[init]\r\nc=3\r\n"},
        {"the same key in the next section is not this key",
         "[init]\r\na=1\r\n[usercontrol]\r\nsound_on=1\r\n", "init", "sound_on", "0",
         "[init]\r\na=1\r\nsound_on=0\r\n[usercontrol]\r\nsound_on=1\r\n"},
        {"a commented-out key is not the key", "[init]\r\n;sound_on=1\r\n", "init", "sound_on", "0",
         "[init]\r\n;sound_on=1\r\nsound_on=0\r\n"},
        {"a longer key is not the key", "[init]\r\nkeylock_time=5\r\n", "init", "keylock", "0",
         "[init]\r\nkeylock_time=5\r\nkeylock=0\r\n"},
        {"append a missing section", "[init]\r\na=1\r\n", "usercontrol", "b", "2",
         "[init]\r\na=1\r\n[usercontrol]\r\nb=2\r\n"},
        {"append a section after a last line without line end", "[init]\r\na=1", "usercontrol", "b", "2",
         "[init]\r\na=1\r\n[usercontrol]\r\nb=2\r\n"},
        {"append a section to an LF file", "; x\n[init]\na=1\n", "usercontrol", "b", "2",
         "; x\n[init]\na=1\n[usercontrol]\r\nb=2\r\n"},
        {"empty file", "", "init", "c", "3", "[init]\r\nc=3\r\n"},
        {"a file kept by hand: comments, blank lines, blanks and line ends stay",
         "; Einstellungen\r\n\r\n[init]\r\nsound_on=1\r\n\r\n\r\n; Empf\xE4nger am USB\r\n[gps]\r\n  port = COM7 \n"
         "\r\n; knapp\r\nguard=4\n\n[x]\ny=1\n",
         "gps", "line", "50.1,6.9,50.2,6.9",
         "; Einstellungen\r\n\r\n[init]\r\nsound_on=1\r\n\r\n\r\n; Empf\xE4nger am USB\r\n[gps]\r\n  port = COM7 \n"
         "\r\n; knapp\r\nguard=4\nline=50.1,6.9,50.2,6.9\r\n\n[x]\ny=1\n"},
        {"a line set anew replaces the old one among comments",
         "[gps]\r\n; von Hand\r\nline=1,2,3,4\r\n\r\n; Ende\r\n", "gps", "line", "5,6,7,8",
         "[gps]\r\n; von Hand\r\nline=5,6,7,8\r\n\r\n; Ende\r\n"},
        {"replace keeps CR line ends", "[init]\rsound_on=1\rlogging=1\r", "init", "sound_on", "0",
         "[init]\rsound_on=0\rlogging=1\r"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(kIni, c.before);
        EXPECT_TRUE(WriteIniValue(kIni, c.section, c.key, c.value));
        EXPECT_EQ(ReadFile(kIni), c.after);
        // Reading back shows that the written line is found by the reader's own rules, an empty
        // value included.
        EXPECT_EQ(ReadIniValue(kIni, c.section, c.key, kFallback), c.value);
        // Writing the value that is already there changes nothing.
        EXPECT_TRUE(WriteIniValue(kIni, c.section, c.key, c.value));
        // In the cases that add a line, a second copy of it would show up here.
        EXPECT_EQ(ReadFile(kIni), c.after);
    }
}

// A NUL byte is an ordinary byte of its line: a rewrite keeps the whole line,
// so a header is never cut and no key moves into another section.
TEST_F(IniFileTest, WriteKeepsLinesWithNulBytesWhole) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of each text; a plain literal would end at its first NUL
    // when made into a string.
    const std::string cases[] = {
        "; a\0comment\r\n[init]\r\nsound_on=1\r\n"s,
        "[other\0]\r\nsound_on=5\r\n[init]\r\nsound_on=1\r\n"s,
        "[init]\r\nname=a\0b\r\nsound_on=1\r\n"s,
    };
    for (const std::string& before : cases) {
        SCOPED_TRACE(before);
        WriteFile(kIni, before);
        ASSERT_TRUE(WriteIniValue(kIni, "init", "sound_on", "0"));
        std::string expected = before;
        // Both texts are ten characters long. In the second case the sound_on=5 under the header
        // with the NUL has to stay, as it belongs to another section.
        expected.replace(expected.rfind("sound_on=1"), 10, "sound_on=0");
        EXPECT_EQ(ReadFile(kIni), expected);
    }
}

TEST_F(IniFileTest, WriteFindsSectionAndKeyInAnyCase) {
    const std::string before = "[INIT]\r\nSound_On=1\r\nLogging=1\r\n";
    WriteFile(kIni, before);
    ASSERT_TRUE(WriteIniValue(kIni, "init", "sound_on", "0"));
    const std::string after = ReadFile(kIni);
    EXPECT_EQ(after.find("[init]"), std::string::npos) << "a second section was appended";
    // Eight bytes are the header with its line end, and the last eleven are the Logging line. As 0
    // takes the place of 1, the size stays too; whether the key's own line keeps its capitals is
    // left open.
    EXPECT_EQ(after.substr(0, 8), "[INIT]\r\n");
    EXPECT_EQ(after.substr(after.size() - 11), "Logging=1\r\n");
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(ReadIniValue(kIni, "INIT", "SOUND_ON", kFallback), "0");
}

// Found by fuzzing: bytes appended to UTF-16 text made the whole file
// unreadable, and text beginning with "\xFF\xFE" written back in Windows-1252
// read as UTF-16 again.
TEST_F(IniFileTest, WriteIntoAUnicodeFileKeepsItReadable) {
    // The second text is the mark with half a character after it. The third has the characters FF
    // and FE behind its mark, which in Windows-1252 would be the very bytes of a mark.
    for (const std::string& text : {Utf16Of("[init]\r\nname = \xE4\r\n"), std::string("\xFF\xFE\xFF"),
                                    Utf16Of("\xFF\xFE<\r\n[init]\r\nname = \xE4\r\n")}) {
        WriteFile(kIni, text);
        const std::string nameBefore = ReadIniValue(kIni, "init", "name", kFallback);
        ASSERT_TRUE(WriteIniValue(kIni, "init", "logging", "42"));
        EXPECT_EQ(ReadIniValue(kIni, "init", "logging", kFallback), "42");
        // Compared with the value read before instead of a fixed one, since the second text has no
        // name and gives the fallback both times.
        EXPECT_EQ(ReadIniValue(kIni, "init", "name", kFallback), nameBefore);
    }
}

TEST_F(IniFileTest, WriteCreatesAMissingFile) {
    ASSERT_FALSE(FileExists(kIni));
    EXPECT_TRUE(WriteIniValue(kIni, "init", "hundredth", "0"));
    EXPECT_EQ(ReadFile(kIni), "[init]\r\nhundredth=0\r\n");
    EXPECT_TRUE(WriteIniValue(kIni, "usercontrol", "keylock_time", "11"));
    // The new section follows directly, with no blank line between.
    EXPECT_EQ(ReadFile(kIni), "[init]\r\nhundredth=0\r\n[usercontrol]\r\nkeylock_time=11\r\n");
}

TEST_F(IniFileTest, WriteIntoARemovedWorkingDirectoryFailsAndCreatesNothing) {
    directory.MakeUnwritable();
    EXPECT_FALSE(WriteIniValue(kIni, "init", "sound_on", "0"));
    EXPECT_EQ(ReadIniValue(kIni, "init", "sound_on", kFallback), kFallback);
    // A write must not bring the directory back in order to succeed.
    EXPECT_FALSE(std::filesystem::exists(directory.Path()));
}

// Places where no file can be written, each with what must still be there afterwards.
TEST_F(IniFileTest, WriteThatCannotBeDoneReportsFalseAndChangesNothing) {
    std::filesystem::create_directory("folder.ini");
    WriteFile("folder.ini/inside.txt", "keep");
    WriteFile("plain", "[init]\r\na=1\r\n");
    const struct {
        const char* path;
        const char* keptFile;
        const char* keptContent;
    } cases[] = {
        {"folder.ini", "folder.ini/inside.txt", "keep"},      // the name is a directory
        {"plain/test.ini", "plain", "[init]\r\na=1\r\n"},     // a file where a directory should be
        {"missing/test.ini", nullptr, nullptr},                // a directory that does not exist
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(WriteIniValue(c.path, "init", "a", "2"));
        // For plain/test.ini this would give 1 if the read turned to the file plain, which holds
        // the same section and key.
        EXPECT_EQ(ReadIniValue(c.path, "init", "a", kFallback), kFallback);
        if (c.keptFile) {
            EXPECT_EQ(ReadFile(c.keptFile), c.keptContent);
        }
    }
    // The directory must not have been replaced by a file, nor the missing one created to make
    // room.
    EXPECT_TRUE(std::filesystem::is_directory("folder.ini"));
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

}  // namespace
}  // namespace lapwatch::test
