// lapwatch-report: the sessions of a log as a page with charts.
//   lapwatch-report [LOG] [-o PAGE] [--gps NMEA]

#include <cstring>
#include <iostream>
#include <string>

#include "report/Report.h"
#include "trial/LogFormat.h"

namespace {

const char kUsage[] =
    "usage: lapwatch-report [LOG] [-o PAGE] [--gps NMEA]\n"
    "  LOG: the session log, ./RQZ_Logfile.txt unless given\n"
    "  PAGE: the page written, ./RQZ_Auswertung.html unless given\n"
    "  NMEA: the GPS receiver's record, RQZ_GPS.nmea beside the log unless given\n";

}  // namespace

int main(int argc, char** argv) {
    std::string logPath = lapwatch::kLogFileName;
    std::string pagePath = lapwatch::kReportPageName;
    std::string gpsPath;
    bool logGiven = false;
    // An option with nothing after it fails its i + 1 < argc test and, since it starts with a
    // dash, ends in the usage text, as does a second plain argument. A repeated option counts with
    // its last value.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            pagePath = argv[++i];
        } else if (std::strcmp(argv[i], "--gps") == 0 && i + 1 < argc) {
            gpsPath = argv[++i];
        } else if (argv[i][0] != '-' && !logGiven) {
            logPath = argv[i];
            logGiven = true;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    const lapwatch::ReportOutcome outcome = lapwatch::WriteReport(logPath, pagePath, gpsPath);
    const bool written = outcome.result == lapwatch::ReportOutcome::Written;
    (written ? std::cout : std::cerr) << lapwatch::ReportOutcomeText(outcome, logPath, pagePath) << "\n";
    // The exit status is 0 for a written page and 1 for any other outcome. The 2 above stands for
    // a command line that was not understood, given before WriteReport is called.
    return written ? 0 : 1;
}
