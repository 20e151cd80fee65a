#pragma once
// Writing the page of a log to a file: for the command-line tool and for the
// window's system menu, which then opens it in the browser.

#include <string>

namespace lapwatch {

extern const char kReportPageName[];  // next to the log, in the working folder
extern const char kReportMenuText[];

struct ReportOutcome {
    enum Result { Written, LogMissing, PageNotWritten } result;
    long sessions = 0;
    long unreadLines = 0;
};

// The receiver's record and the settings are read from the log's folder
// unless the record is named; without a record the page has no maps.
ReportOutcome WriteReport(const std::string& logPath, const std::string& pagePath, const std::string& gpsPath = "");
// What the operator is told, in Windows-1252: the page written, or why not.
std::string ReportOutcomeText(const ReportOutcome& outcome, const std::string& logPath, const std::string& pagePath);
// Written, but no browser showed it: where it is, in Windows-1252.
std::string ReportNotShownText(const std::string& fullPagePath);

}  // namespace lapwatch
