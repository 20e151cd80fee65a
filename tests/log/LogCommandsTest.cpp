#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

const char kLog[] = "RQZ_Logfile.txt";
const char kLogContent[] = "RQZ-Stoppuhr\r\nLauf 1\r\n";
const char kOpenMissing[] =
    "Logdatei nicht gefunden. Stellen Sie sicher, dass wenigstens ein Lauf gestoppt wurde.";
const char kDeleteMissing[] = "Logdatei nicht gefunden. Nichts zu tun.";
const char kDeleteQuestion[] = "Logdatei wirklich l\xF6schen?";
const char kDeleted[] = "Logdatei gel\xF6scht";

using LogCommandsTest = TrialTest;

class LogCommandsWithFileTest : public TrialTest {
protected:
    void SetUp() override {
        WriteFile(kLog, kLogContent);
        ASSERT_TRUE(platform.Messages().empty());
    }
};


// Each way of having no log file in the working directory: the open command
// reports it and opens nothing, the delete command reports it and asks nothing,
// and whatever lies elsewhere is left alone.
TEST_F(LogCommandsTest, LogFileNotInTheWorkingDirectoryCountsAsMissing) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void()> arrange;
        const char* elsewhere;  // a file that must survive, or nullptr
    } cases[] = {
        {"no file at all", [] {}, nullptr},
        {"in a folder beside", [] { fs::create_directory("program"); WriteFile("program/RQZ_Logfile.txt", "x"); },
         "program/RQZ_Logfile.txt"},
        {"in the folder above",
         [] {
             WriteFile("RQZ_Logfile.txt", "x");
             fs::create_directory("work");
             fs::current_path("work");
         },
         "../RQZ_Logfile.txt"},
        {"a longer name", [] { WriteFile("RQZ_Logfile.txt.bak", "x"); }, "RQZ_Logfile.txt.bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedWorkingDirectory own;
        c.arrange();
        SimulatedPlatform& p = platform;
        const size_t before = p.Messages().size();

        dlg.OnBnClickedLogOpen();
        ASSERT_EQ(p.Messages().size(), before + 1);
        ExpectMessage(p.Messages().back(), kOpenMissing, "Fehler", kMbIconInformation);
        EXPECT_TRUE(p.ShellOpened().empty());

        dlg.OnBnClickedLogDelete();
        ASSERT_EQ(p.Messages().size(), before + 2);
        ExpectMessage(p.Messages().back(), kDeleteMissing, "Fehler", kMbIconInformation);

        EXPECT_FALSE(FileExists(kLog));
        if (c.elsewhere) {
            EXPECT_EQ(ReadFile(c.elsewhere), "x");
        }
    }
}

TEST_F(LogCommandsWithFileTest, OpenShowsTheFileWithoutAMessage) {
    dlg.OnBnClickedLogOpen();
    ASSERT_EQ(platform.ShellOpened().size(), 1u);
    EXPECT_EQ(platform.ShellOpened()[0], kLog);
    EXPECT_TRUE(platform.Messages().empty());
    EXPECT_EQ(ReadFile(kLog), kLogContent);
}

// Only Yes deletes; every other answer keeps the file and says nothing more.
TEST_F(LogCommandsWithFileTest, AnyAnswerButYesKeepsTheFile) {
    for (int answer : {int{kIdNo}, int{kIdOk}, 2 /* cancel */}) {
        SCOPED_TRACE(answer);
        const size_t before = platform.Messages().size();
        platform.QueueAnswer(answer);
        dlg.OnBnClickedLogDelete();
        ASSERT_EQ(platform.Messages().size(), before + 1);
        ExpectMessage(platform.Messages().back(), kDeleteQuestion, "L\xF6schen best\xE4tigen",
                      kMbYesNo | kMbIconQuestion | kMbDefaultButton2);
        EXPECT_EQ(platform.Messages().back().style, 0x124u);  // MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2
        EXPECT_EQ(ReadFile(kLog), kLogContent);
    }
}

TEST_F(LogCommandsWithFileTest, YesDeletesTheFileAndConfirmsIt) {
    bool presentWhileAsked = false;
    bool presentWhileConfirmed = true;
    platform.WhileMessageOpen([&] {
        presentWhileAsked = FileExists(kLog);
        platform.WhileMessageOpen([&] { presentWhileConfirmed = FileExists(kLog); });
    });
    platform.QueueAnswer(kIdYes);
    dlg.OnBnClickedLogDelete();

    EXPECT_FALSE(FileExists(kLog));
    ASSERT_EQ(platform.Messages().size(), 2u);
    ExpectMessage(platform.Messages()[0], kDeleteQuestion, "L\xF6schen best\xE4tigen", 0x124);
    ExpectMessage(platform.Messages()[1], kDeleted, "Information", kMbIconInformation);
    EXPECT_TRUE(presentWhileAsked);
    EXPECT_FALSE(presentWhileConfirmed);

    // Afterwards both commands find nothing.
    dlg.OnBnClickedLogOpen();
    ASSERT_EQ(platform.Messages().size(), 3u);
    ExpectMessage(platform.Messages()[2], kOpenMissing, "Fehler", kMbIconInformation);
    EXPECT_TRUE(platform.ShellOpened().empty());
    dlg.OnBnClickedLogDelete();
    ASSERT_EQ(platform.Messages().size(), 4u);
    ExpectMessage(platform.Messages()[3], kDeleteMissing, "Fehler", kMbIconInformation);
}

// A folder of the log's name cannot be deleted while it holds a file; a
// read-only drive may report the deletion done and keep the file. Either way
// the file is there, and the operator is told so.
TEST(LogDeleteFailureTest, AFileStillThereIsNeverReportedDeleted) {
    const struct {
        const char* name;
        std::function<void(SimulatedPlatform&)> prepare;
    } cases[] = {
        {"a folder of that name",
         [](SimulatedPlatform&) {
             std::filesystem::create_directory(kLog);
             WriteFile(std::string(kLog) + "/inside.txt", "x");
         }},
        {"a deletion that reports success and keeps the file",
         [](SimulatedPlatform& platform) {
             WriteFile(kLog, kLogContent);
             platform.KeepFilesOnRemoval();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Trial trial;
        c.prepare(trial.platform);
        trial.platform.QueueAnswer(kIdYes);
        trial.dlg.OnBnClickedLogDelete();

        EXPECT_TRUE(std::filesystem::exists(kLog));
        const auto& messages = trial.platform.Messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].text, kDeleteQuestion);
        EXPECT_NE(messages[1].text, kDeleted);
        EXPECT_NE(messages[1].text.find("nicht gel\xF6scht"), std::string::npos) << messages[1].text;
        EXPECT_NE(messages[1].caption, "Information");
        EXPECT_EQ(messages[1].style & kMbYesNo, 0u);  // nothing more is asked
    }
}

// The commands never touch the session: a logged trial goes on writing to the
// file that "Log öffnen" shows.
TEST_F(LogCommandsWithFileTest, OpeningDuringALoggedTrialLeavesTheTrialAlone) {
    platform.SwitchOption(Option::Logging, 1);
    PressAfter(0);
    PressAfter(kTrialLapsMs[0]);
    const int lap = dlg.GetTrial().m_nCurLap;
    const std::string logBefore = ReadFile(kLog);

    dlg.OnBnClickedLogOpen();

    EXPECT_EQ(platform.ShellOpened().size(), 1u);
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, lap);
    EXPECT_TRUE(platform.TimerRunning());
    EXPECT_EQ(ReadFile(kLog), logBefore);
    EXPECT_EQ(logBefore.substr(0, sizeof kLogContent - 1), kLogContent);  // appended to, not replaced
    EXPECT_TRUE(platform.Messages().empty());
}

}  // namespace
}  // namespace lapwatch::test
