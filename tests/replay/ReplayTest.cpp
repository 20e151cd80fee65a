/*
 * Feeds timed events to RunReplay as text and checks the read-outs, messages, session log and
 * complaints that come back. Tests on the fixture go through one helper that returns the status
 * and both output streams; where a case needs settings, stopwatch.ini must be written before that
 * call. Printed output is mostly searched for fragments, so additional lines pass unnoticed. The
 * last test calls the session start parser directly and needs no files.
 */
#include "replay/Replay.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

// A status of 0 means the replay ran; 2 means the input was refused, with the reason in err.
struct ReplayRun {
    int status;
    std::string out;
    std::string err;
};

ReplayRun Replay(const std::string& input, const ReplayOptions& options = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunReplay(in, out, err, options);
    return {status, out.str(), err.str()};
}

class ReplayTest : public ::testing::Test {
protected:
    ScopedWorkingDirectory directory;
};

// Intro lap, set time 1 and the three confirmation laps of a trial.
TEST_F(ReplayTest, PrintsTheReadOutsOfEachPress) {
    WriteFile("stopwatch.ini", "[init]\r\nlogging=0\r\nkeylock=0");
    // Instants are milliseconds since the first press, and a bare instant counts as a take. The
    // differences give the lap times: 1613570 - 845370 = 768200 ms, the set time 12:48.20, and
    // 2382620 - 1613570 = 769050 ms, 12:49.05, hence the deviation +0.85.
    const ReplayRun run = Replay("0\n845370\n1613570\n2382620 take\n3150520\n3918720\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const char* expectedLines[] = {
        "@0 take\nm_nCurLap=1\nm_strIntroLap=l\xC3\xA4uft...\n",
        "m_strIntroLap=14:05.37\nm_strSetTime1=l\xC3\xA4uft...\n",
        "m_strAvgSpeedRoaming=88.6\n",
        "m_strSetTime1=12:48.20\n",
        "m_strConfirm1A=12:49.05\n",
        "m_strPenalty1A=8.5\n",
        "m_strDeviation1A=+0.85\n",
        "m_strPenalty2A=3.0\nm_strPenaltyTotal=11.5\nm_strDeviationTotal=1.15\nm_strDeviation2A=-0.30\n",
        "m_strConfirm3A=12:48.20\nm_strFuelLaps=l\xC3\xA4uft...\nm_strPenalty3A=0.0\nm_strDeviation3A==0.00\n",
    };
    // Fragments are looked up independently, so their order relative to one another is not
    // checked, only the order of lines inside one.
    for (const char* expected : expectedLines) EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
    EXPECT_NE(run.out.find("@3918720 take\nm_nCurLap=6\n"), std::string::npos);
}

// Each message is printed when it is raised, with its caption and answer; an
// event line chooses the answers, Yes when it gives none.
TEST_F(ReplayTest, ShowsEveryMessageAsItIsRaisedWithItsAnswer) {
    const char kQuiet[] = "[init]\r\nlogging=0\r\nkeylock=0";
    const struct {
        const char* what;
        const char* settings;
        const char* input;
        // A line break inside a message is expected as a backslash and n, which keeps the message
        // on one output line. The literal is split after \xBC because the following c would
        // otherwise be read as another hex digit.
        const char* expected;
    } cases[] = {
        {"Yes by default", kQuiet, "0\n1000\n2000 correct\n3000 stop\n",
         "@2000 correct\nmessage[Rundenkorrektur best\xC3\xA4tigen]=Wirklich letzte Runde korrigieren? ACHTUNG: "
         "eine Korrektur ist unwiderruflich! -> yes\nm_nCurLap=1\n"},
        {"Yes ends the session", kQuiet, "0\n1000\n3000 stop yes\n",
         "@3000 stop\nmessage[Stopp best\xC3\xA4tigen]=Soll die Uhr wirklich angehalten werden? -> yes\nm_nCurLap=0\n"},
        {"No keeps it running", kQuiet, "0\n1000\n3000 stop no\n",
         "@3000 stop\nmessage[Stopp best\xC3\xA4tigen]=Soll die Uhr wirklich angehalten werden? -> no\nm_nCurLap=2\n"},
        {"a tick's notice, before the next event", kQuiet, "0\n3600020\n",
         "message[Hinweis]=Stunde beendet, Uhr wurde neu gestartet.\n@3600020 take\n"},
        {"a correction of the settings at start-up", "[usercontrol]\r\nkeylock_time=99", "0\n",
         "message[keylock_time]=Ung\xC3\xBCltiger INI-Eintrag: Wert muss zwischen inklusive 1 und 15 liegen.\\n"
         "\"keylock_time\" wurde zur\xC3\xBC" "ck auf \"11\" gesetzt\n@0 take\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the case its own directory inside the fixture's, so one case's settings do not
        // carry over to the next.
        ScopedWorkingDirectory caseDirectory;
        WriteFile("stopwatch.ini", c.settings);
        const ReplayRun run = Replay(c.input);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
    }
}

TEST_F(ReplayTest, WritesTheSessionLogWhenTheSettingsSaySo) {
    WriteFile("stopwatch.ini", "[init]\r\nlogging=1\r\nkeylock=0");
    const ReplayRun run = Replay("0\n845370\n", ReplayOptions{LocalDateTime{5, 7, 2011, 9, 42}});
    ASSERT_EQ(run.status, 0) << run.err;
    // The log holds ü as the single byte FC, whereas the printed read-outs use two-byte UTF-8.
    EXPECT_EQ(ReadFile("RQZ_Logfile.txt"),
              "\r\n---------------------  Start Session: 05.07.2011 , 09:42 Uhr  ---------------------\r\n"
              "Einf\xFChrungsrunde: 14:05.37\r\n");
}

TEST_F(ReplayTest, BadInputNamesTheLineAndRunsNothing) {
    const struct {
        const char* input;
        const char* error;
    } cases[] = {
        {"0\n1000 jump\n", "line 2:"},
        {"0\nabc\n", "line 2:"},
        {"0\n1000 take now\n", "line 2:"},
        {"0\n5000\n# a note\n4000\n", "line 4: instant 4000 goes back before 5000"},
        {"-5\n", "line 1:"},
        {"100\n", "line 1: the first instant must be 0"},
        {"0\n12345678901\n", "line 2: instant 12345678901 lies beyond the latest, 172800000 ms"},
        {"0\n1000 yes take\n", "line 2:"},
        {"0\n1000 stop maybe\n", "line 2:"},
        {"0\n\x1b[2J\xE4\n", "got \"\\x1B[2J\\xE4\""},
    };
    for (const auto& c : cases) {
        const ReplayRun run = Replay(c.input);
        EXPECT_EQ(run.status, 2) << c.input;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.input;
    }
    EXPECT_FALSE(FileExists("RQZ_Logfile.txt"));
}

TEST(ReplaySessionStartTest, TakesOnlyADayThatTheMonthHas) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"2026-02-28 09:42", true}, {"2026-02-29 09:42", false}, {"2028-02-29 09:42", true},
        {"2026-02-31 09:42", false}, {"2026-04-31 09:42", false}, {"2026-12-31 23:59", true},
        {"2026-13-01 09:42", false}, {"2026-01-01 24:00", false}, {"2026-01-01 09:42x", false},
    };
    // February 29 passes for 2028 but not for 2026, and a trailing character after the minutes is
    // refused.
    for (const auto& c : cases) {
        LocalDateTime time;
        EXPECT_EQ(ParseSessionStart(c.text, time), c.valid) << c.text;
    }
}

}  // namespace
}  // namespace lapwatch::test
