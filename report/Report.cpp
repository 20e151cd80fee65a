#include "report/Report.h"

#include <cstdio>
#include <fstream>

#include "engine/Format.h"
#include "report/LogReader.h"
#include "report/ReportPage.h"

namespace lapwatch {

const char kReportPageName[] = "RQZ_Auswertung.html";
const char kReportMenuText[] = "Auswertung";

// A page that could not be written to its end is removed rather than left half.
ReportOutcome WriteReport(const std::string& logPath, const std::string& pagePath) {
    std::ifstream in(logPath, std::ios::binary);
    if (!in) return {ReportOutcome::LogMissing};
    const SessionLog log = ReadSessionLog(in);
    const ReportOutcome written{ReportOutcome::Written, static_cast<long>(log.sessions.size()), log.unreadLineCount};
    std::ofstream out(pagePath, std::ios::binary | std::ios::trunc);
    if (out) WriteReportPage(log, out);
    out.close();
    if (out) return written;
    std::remove(pagePath.c_str());
    return {ReportOutcome::PageNotWritten};
}

std::string ReportOutcomeText(const ReportOutcome& outcome, const std::string& logPath, const std::string& pagePath) {
    switch (outcome.result) {
    case ReportOutcome::LogMissing:
        return Format("Logdatei \"%s\" nicht gefunden: keine Auswertung geschrieben.", logPath.c_str());
    case ReportOutcome::PageNotWritten:
        return Format("Die Auswertung \"%s\" kann nicht geschrieben werden.", pagePath.c_str());
    case ReportOutcome::Written:
        break;
    }
    return Format("Auswertung \"%s\" geschrieben: %ld %s, %ld %s nicht erkannt.", pagePath.c_str(), outcome.sessions,
                  outcome.sessions == 1 ? "Sitzung" : "Sitzungen", outcome.unreadLines,
                  outcome.unreadLines == 1 ? "Zeile" : "Zeilen");
}

}  // namespace lapwatch
