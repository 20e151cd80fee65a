/*
 * Turns a session log into an HTML page on disk and words the result in German for the operator.
 * WriteReport reads the log to its end and then the optional receiver record before it opens the
 * page, so a missing log leaves an earlier page as it was. The texts only describe the outcome it
 * returns; they touch no file.
 */
#include "report/Report.h"

#include <cstdio>
#include <fstream>

#include "base/Format.h"
#include "report/LogReader.h"
#include "report/ReportPage.h"
#include "settings/IniFile.h"
#include "settings/SettingsSchema.h"

namespace lapwatch {

const char kReportPageName[] = "RQZ_Auswertung.html";
const char kReportMenuText[] = "Auswertung";

namespace {

// The file of this name in the log's folder.
std::string BesideLog(const std::string& logPath, const char* name) {
    // Either separator counts, so "logs/a.txt" gives "logs/" plus the name. A path without one
    // gives the bare name, in the working folder.
    const size_t slash = logPath.find_last_of("/\\");
    return slash == std::string::npos ? name : logPath.substr(0, slash + 1) + name;
}

std::optional<DriveRecord> ReadDriveRecord(const std::string& gpsPath, const std::string& iniPath) {
    // A record that cannot be opened is no error: the page is then written without maps.
    std::ifstream in(gpsPath, std::ios::binary);
    if (!in) return std::nullopt;
    return DriveRecord{ReadGpsRecord(in), TimingLineIn(iniPath)};
}

}  // namespace

// A page that could not be written to its end is removed rather than left half.
ReportOutcome WriteReport(const std::string& logPath, const std::string& pagePath, const std::string& gpsPath) {
    std::ifstream in(logPath, std::ios::binary);
    if (!in) return {ReportOutcome::LogMissing};
    const SessionLog log = ReadSessionLog(in);
    const ReportOutcome written{ReportOutcome::Written, static_cast<long>(log.sessions.size()), log.unreadLineCount};
    const std::optional<DriveRecord> drives = ReadDriveRecord(
        gpsPath.empty() ? BesideLog(logPath, kGpsRecordName) : gpsPath, BesideLog(logPath, kSettingsFileName));
    std::ofstream out(pagePath, std::ios::binary | std::ios::trunc);
    if (out) WriteReportPage(log, out, drives ? &*drives : nullptr);
    // Closing writes out what is still buffered and marks the stream failed if that fails. Testing
    // it before would miss a disk that fills up at the last block.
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

std::string ReportNotShownText(const std::string& fullPagePath) {
    // The literal is split because a hex escape would take the following "ff" as further digits.
    return Format("Die Auswertung ist geschrieben, aber kein Browser hat sie ge\xF6" "ffnet. "
                  "Sie liegt hier:\r\n\r\n%s", fullPagePath.c_str());
}

}  // namespace lapwatch
