/*
 * Drives the stopwatch through simulated presses and compares the session log on disk with the
 * expected text, whole or in excerpts. The first press starts a session and the later ones close
 * its laps, while the dialog opens, fills and closes the log along the way. Whatever a test wants
 * in the log's place, such as an older log or a folder of that name, must be there before the
 * starting press. The two start-up checks build their own simulated stopwatch instead of using the
 * fixture, because their folder has to be prepared before the program starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/TrialFixture.h"
#include "tests/support/WorkedExampleLog.h"

namespace lapwatch::test {
namespace {

const char kLoggingOn[] = "[init]\r\nlogging=1\r\nkeylock=0\r\nhundredth=1";

class SessionLogTest : public TrialTest {
protected:
    // The settings are a parameter so that a derived fixture can run the same presses under
    // another ini text.
    explicit SessionLogTest(const char* settings = kLoggingOn) : TrialTest(settings) {
        // Day, month, year, hour, minute: {6, 7, 2011, 10, 5} further down is logged as 06.07.2011
        // , 10:05 Uhr.
        platform.SetLocalTime({5, 7, 2011, 9, 42});
    }
    // The press at 0 ms starts the session and closes nothing, so n segments take n + 1 presses.
    // With 3, the introduction lap, set lap 1 and 1A are closed and the next segment is left
    // running.
    void PressTrial(int segments = 11) {
        PressAfter(0);
        for (int i = 0; i < segments; ++i) PressAfter(kTrialLapsMs[i]);
    }
    std::string Log() { return ReadFile("RQZ_Logfile.txt"); }
};

TEST_F(SessionLogTest, ACompleteTrialAppendsItsTwentyLines) {
    PressTrial();
    EXPECT_EQ(Log(), kWorkedExampleLog);
    // The last press ends the session and closes the log; no stop is needed.
    EXPECT_EQ(dlg.GetLog().m_bLogOpen, 0);
}

TEST_F(SessionLogTest, SessionsAreAppendedOneAfterAnother) {
    WriteFile("RQZ_Logfile.txt", "earlier sessions\r\n");
    PressTrial();
    EXPECT_EQ(Log(), std::string("earlier sessions\r\n") + kWorkedExampleLog);
}

TEST_F(SessionLogTest, ASessionStoppedInSegment5KeepsItsLinesAndTheNextFollows) {
    PressTrial(4);
    // These 5 s belong to the running fifth segment and leave no line, since a segment is logged
    // when it closes.
    AdvanceBy(5000);
    dlg.OnBnClickedStop();
    // Must change before the next starting press, as the header of the new session carries this
    // time.
    platform.SetLocalTime({6, 7, 2011, 10, 5});
    // The first value is the wait before the starting press, not a lap. The second closes the
    // introduction lap: 845370 ms are 845.37 s, or 14:05.37.
    PressLaps({1000, 845370});

    // Points are ten per second of deviation, whatever its sign: 12:49.05 against the set 12:48.20
    // is +0.85 s and 8.5 points, 12:47.90 is -0.30 s and 3.0 points.
    EXPECT_EQ(Log(), kWorkedExampleHeader +
                         "Einf\xFChrungsrunde: 14:05.37\r\n"
                         "Setzzeit 1:       12:48.20\r\n"
                         "Best\xE4tigung 1A:   12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)\r\n"
                         "Best\xE4tigung 2A:   12:47.90 (Strafpunkte: 3.0 Pkt.) (Zeitabweichung: -0.30 Sek.)\r\n"
                         "\r\n"
                         "---------------------  Start Session: 06.07.2011 , 10:05 Uhr  ---------------------\r\n"
                         "Einf\xFChrungsrunde: 14:05.37\r\n");
}

TEST_F(SessionLogTest, ACorrectedLapGetsASecondLineAndTheAveragesReadNotAvailable) {
    PressTrial(3);  // 1A closed
    dlg.OnBnClickedCorrection();
    // The correction reopens 1A with its time still running, so 100 ms later it reads 12:49.05 +
    // 0.10 = 12:49.15.
    PressAfter(100);  // 1A closes again, 12:49.15
    for (int i = 3; i < 11; ++i) PressAfter(kTrialLapsMs[i]);

    const std::string log = Log();
    EXPECT_NE(log.find("Best\xE4tigung 1A:   12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)\r\n"
                       "Best\xE4tigung 1A:   12:49.15 (Strafpunkte: 9.5 Pkt.) (Zeitabweichung: +0.95 Sek.)\r\n"
                       "Best\xE4tigung 2A:"),
              std::string::npos)
        << log;
    // The total counts 1A once, with its second time: 8.5 + 9.5 + 3.0 for both 1A lines and 2A
    // would already be 21.0 points, more than the 18.8 expected.
    EXPECT_NE(log.find("Strafpunkte Gesamt:    18.8 Pkt.\r\n"
                       "Zeitabweichung Gesamt: 1.88 Sek.\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Durchschnitt:          N/A\r\nRoaming-Durchschnitt:  N/A\r\n"), std::string::npos) << log;
}

// A crash or a flat battery must not lose what was written.
TEST_F(SessionLogTest, EveryCompletedLineIsOnDiskAtOnce) {
    PressTrial(3);
    // Read while the session is still running, so text held back in a buffer until closing would
    // be missing here.
    const std::string whileOpen = Log();
    EXPECT_EQ(whileOpen, kWorkedExampleHeader +
                             "Einf\xFChrungsrunde: 14:05.37\r\n"
                             "Setzzeit 1:       12:48.20\r\n"
                             "Best\xE4tigung 1A:   12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)\r\n");
    EXPECT_EQ(dlg.GetLog().m_bLogOpen, 1);
}

TEST_F(SessionLogTest, ClosingTheProgramClosesTheLogWithoutSummary) {
    PressTrial(2);
    EXPECT_TRUE(dlg.ConfirmExit());
    EXPECT_EQ(dlg.GetLog().m_bLogOpen, 0);
    EXPECT_EQ(Log(), kWorkedExampleHeader +
                         "Einf\xFChrungsrunde: 14:05.37\r\n"
                         "Setzzeit 1:       12:48.20\r\n");
}

// A box at the first press would take the operator's next press; the window
// says it instead, and the next session that can log takes the warning away.
TEST_F(SessionLogTest, ALogThatCannotBeOpenedIsShownInTheWindowAndTimingGoesOn) {
    // A folder under the log's name makes opening it as a file fail.
    std::filesystem::create_directory("RQZ_Logfile.txt");
    PressTrial();
    ASSERT_EQ(platform.Messages().size(), 1u);  // only the completion
    EXPECT_NE(platform.WindowWarning().find("Logdatei"), std::string::npos);
    EXPECT_EQ(Text(Readout::AvgSpeedTimed), "97.0");
    EXPECT_EQ(dlg.GetLog().m_bLogOpen, 0);

    std::filesystem::remove("RQZ_Logfile.txt");
    // Starts a new session, which tries the log again now that the name is free.
    PressAfter(0);
    EXPECT_EQ(platform.WindowWarning(), "");
    EXPECT_EQ(dlg.GetLog().m_bLogOpen, 1);
}

// A full disk: writes fail from some line on. The session is timed to its end,
// the operator is told once in the window, and nothing more is attempted.
TEST_F(SessionLogTest, AFullDiskIsShownInTheWindowAndTimingGoesOn) {
    // On Linux /dev/full can be opened, but writes to it fail as on a full disk. Opening therefore
    // succeeds and the failure comes with the writing, unlike in the test before.
    std::filesystem::create_symlink("/dev/full", "RQZ_Logfile.txt");
    PressTrial();
    EXPECT_EQ(dlg.GetLog().m_bLogOpen, 0);
    EXPECT_NE(platform.WindowWarning().find("nicht mehr aufgezeichnet"), std::string::npos);
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0].caption, "Erfolg!");
    EXPECT_EQ(Text(Readout::AvgSpeedTimed), "97.0");
}

// Before a session a box does no harm: at start-up and when logging is switched
// on, an unwritable log is reported, and the log file is neither created nor changed.
TEST(SessionLogCheckTest, AnUnwritableLogIsReportedBeforeTheSession) {
    const struct {
        const char* name;
        std::function<void()> prepare;
        bool reported;
    } cases[] = {
        {"no log yet", [] {}, false},
        {"a log", [] { WriteFile("RQZ_Logfile.txt", "old"); }, false},
        {"a folder of that name", [] { std::filesystem::create_directory("RQZ_Logfile.txt"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool atStartUp : {true, false}) {
            // A fresh folder for both ways of each case, made first because the ini file, the
            // prepared log and the program all use it.
            ScopedWorkingDirectory directory;
            WriteFile("stopwatch.ini", atStartUp ? kLoggingOn : "[init]\r\nlogging=0");
            c.prepare();
            // A folder cannot be read as a file, so its content counts as empty here and is not
            // compared below.
            const auto before = std::filesystem::is_regular_file("RQZ_Logfile.txt") ? ReadFile("RQZ_Logfile.txt") : "";
            const bool existed = std::filesystem::exists("RQZ_Logfile.txt");
            SimulatedStopwatch stopwatch;
            stopwatch.StartUp();
            if (!atStartUp) {
                stopwatch.platform.SwitchOption(Option::Logging, 1);
            }
            // Counts start-up and the switch together: one message in all, so a start with logging
            // off adds none of its own.
            ASSERT_EQ(stopwatch.platform.Messages().size(), c.reported ? 1u : 0u);
            if (c.reported) EXPECT_EQ(stopwatch.platform.Messages()[0].caption, "Fehler");
            EXPECT_EQ(std::filesystem::exists("RQZ_Logfile.txt"), existed);
            if (std::filesystem::is_regular_file("RQZ_Logfile.txt")) EXPECT_EQ(ReadFile("RQZ_Logfile.txt"), before);
            EXPECT_FALSE(std::filesystem::exists("RQZ_Logfile.txt.probe"));
        }
    }
}

// The journal lives in the same folder: the warning says that it is off too
// when the folder takes no new file, and only then.
TEST(SessionLogCheckTest, TheWarningSaysWhenTheCrashJournalIsOffToo) {
    const std::string logWarning =
        "Die Logdatei \"RQZ_Logfile.txt\" kann nicht geschrieben werden.\n"
        "Sitzungen werden nicht aufgezeichnet, solange das so bleibt.";
    const struct {
        const char* name;
        std::function<void(ScopedWorkingDirectory&)> prepare;
        bool journalOff;
    } cases[] = {
        {"a folder named like the log",
         [](ScopedWorkingDirectory&) { std::filesystem::create_directory("RQZ_Logfile.txt"); }, false},
        {"a folder that takes no file", [](ScopedWorkingDirectory& directory) { directory.MakeUnwritable(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        WriteFile("stopwatch.ini", kLoggingOn);
        // After the ini file is written, because one of the cases leaves a folder that takes no
        // more files.
        c.prepare(directory);
        SimulatedStopwatch stopwatch;
        stopwatch.StartUp();
        ASSERT_EQ(stopwatch.platform.Messages().size(), 1u);
        const std::string& text = stopwatch.platform.Messages()[0].text;
        // A find from the back limited to position 0 succeeds just when the text begins with the
        // warning.
        EXPECT_EQ(text.rfind(logWarning, 0), 0u) << text;
        // Compares two truths, so the sentence on the journal must be there in one case and absent
        // in the other.
        EXPECT_EQ(text.find("Absturzschutz ist aus: \"stopwatch.session\"") != std::string::npos, c.journalOff)
            << text;
    }
}

class SessionLogOffTest : public SessionLogTest {
protected:
    SessionLogOffTest() : SessionLogTest("[init]\r\nlogging=0\r\nkeylock=0") {}
};

TEST_F(SessionLogOffTest, LeavesNoTrace) {
    PressTrial();
    EXPECT_FALSE(FileExists("RQZ_Logfile.txt"));
    // The second trial runs with a log already present, which must be neither extended nor
    // emptied.
    WriteFile("RQZ_Logfile.txt", "kept\r\n");
    PressTrial();
    EXPECT_EQ(Log(), "kept\r\n");
}

TEST_F(SessionLogOffTest, TheCheckBoxSwitchesLoggingForTheNextSession) {
    // Switched before the starting press, so the session has its header and all its lines.
    platform.SwitchOption(Option::Logging, 1);
    PressTrial();
    EXPECT_EQ(Log(), kWorkedExampleLog);
}

}  // namespace
}  // namespace lapwatch::test
