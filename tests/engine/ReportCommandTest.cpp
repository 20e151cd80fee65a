// The system menu's "Auswertung": the page of the log next to it, shown in the browser.

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

const char kLoggingOn[] = "[init]\r\nlogging=1\r\nkeylock=0\r\nhundredth=1";

TEST(ReportCommandTest, WritesThePageNextToTheLogAndOpensIt) {
    Trial trial(kLoggingOn);
    trial.PressAfter(0);
    for (int64_t lap : kTrialLapsMs) trial.PressAfter(lap);
    ASSERT_TRUE(trial.dlg.IsReportOffered());
    trial.dlg.OnReport();
    EXPECT_EQ(trial.platform.ShellOpened(), std::vector<std::string>{"RQZ_Auswertung.html"});
    const std::string page = ReadFile("RQZ_Auswertung.html");
    EXPECT_NE(page.find("<h3>Sitzung 1: "), std::string::npos);
    const std::regex bar("class=\"balken ");
    EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), bar), std::sregex_iterator()), 6);
}

// Where no program shows the page, the operator is told where it is: none
// could be started, or the one started failed soon after (the window hears of
// that later). Where one does, and where the log's viewer fails, nothing is said.
TEST(ReportCommandTest, WhereNoBrowserShowsThePageItsPathIsSaid) {
    const struct {
        const char* what;
        bool started;
        const char* failedSoonAfter;  // the file whose program did, if any
        bool said;
    } cases[] = {
        {"a browser shows it", true, nullptr, false},
        {"none started", false, nullptr, true},
        {"the browser failed soon after", true, "RQZ_Auswertung.html", true},
        {"the log's viewer failed soon after", true, "RQZ_Logfile.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Trial trial(kLoggingOn);
        trial.PressAfter(0);
        for (int64_t lap : kTrialLapsMs) trial.PressAfter(lap);
        if (!c.started) trial.platform.SetNoShellProgram();
        const size_t messagesBefore = trial.platform.Messages().size();
        trial.dlg.OnReport();
        if (c.failedSoonAfter) trial.dlg.OnShellOpenFailed(c.failedSoonAfter);
        EXPECT_EQ(trial.platform.ShellOpened(), std::vector<std::string>{"RQZ_Auswertung.html"});
        EXPECT_TRUE(FileExists("RQZ_Auswertung.html"));
        ASSERT_EQ(trial.platform.Messages().size(), messagesBefore + (c.said ? 1 : 0));
        if (!c.said) continue;
        ExpectMessage(trial.platform.Messages().back(),
                      "Die Auswertung ist geschrieben, aber kein Browser hat sie ge\xF6" "ffnet. Sie liegt hier:\r\n\r\n"
                      "C:\\Zeitnahme\\RQZ_Auswertung.html",
                      "Auswertung", kMbIconInformation);
    }
}

TEST(ReportCommandTest, NotWhileASessionRuns) {
    Trial trial(kLoggingOn);
    trial.PressAfter(0);
    trial.PressAfter(kTrialLapsMs[0]);
    EXPECT_FALSE(trial.dlg.IsReportOffered());
    trial.dlg.OnReport();
    EXPECT_TRUE(trial.platform.ShellOpened().empty());
    EXPECT_FALSE(FileExists("RQZ_Auswertung.html"));
    trial.dlg.OnBnClickedStop();
    EXPECT_TRUE(trial.dlg.IsReportOffered());
}

TEST(ReportCommandTest, AMissingLogIsSaidAndNoPageIsWritten) {
    Trial trial;
    trial.dlg.OnReport();
    ASSERT_EQ(trial.platform.Messages().size(), 1u);
    ExpectMessage(trial.platform.Messages()[0],
                  "Logdatei \"RQZ_Logfile.txt\" nicht gefunden: keine Auswertung geschrieben.", "Fehler",
                  kMbIconInformation);
    EXPECT_TRUE(trial.platform.ShellOpened().empty());
    EXPECT_FALSE(FileExists("RQZ_Auswertung.html"));
}

}  // namespace
}  // namespace lapwatch::test
