// Writes each logged session into the log file. The bytes are what a reader of
// the file relies on: Windows-1252, CR LF line ends, fixed columns, the same on
// every platform; so the file is written in binary mode with explicit CR LF.

#include "log/SessionLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "journal/PrognoseTrace.h"
#include "journal/SessionJournal.h"
#include "settings/Settings.h"

namespace lapwatch {

const char kLogNotOpenedWarning[] = "Logdatei kann nicht ge\xF6" "ffnet werden: Sitzung wird nicht aufgezeichnet!";

namespace {

const char kLogProbeName[] = "RQZ_Logfile.txt.probe";
const char kLogWriteFailedWarning[] =
    "Logdatei kann nicht geschrieben werden: Sitzung wird nicht mehr aufgezeichnet!";

std::string WithCrLf(const std::string& text) {
    std::string converted;
    converted.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '\n') converted.push_back('\r');
        converted.push_back(c);
    }
    return converted;
}

// A stand-in of another name, removed at once, tells whether the working
// folder takes new files: the log when it is missing, and the crash journal.
bool FolderTakesNewFiles(Platform& platform) {
    std::FILE* probe = platform.OpenFile(kLogProbeName, "wb");
    if (!probe) return false;
    platform.CloseFile(probe);
    platform.RemoveFile(kLogProbeName);
    return true;
}

// Opening the file for update neither creates nor changes it.
bool CanWriteLogFile(Platform& platform) {
    if (std::FILE* update = platform.OpenFile(kLogFileName, "r+b")) {
        platform.CloseFile(update);
        return true;
    }
    if (platform.FileExists(kLogFileName)) return false;  // read-only, or a folder of that name
    return FolderTakesNewFiles(platform);
}

}  // namespace

std::string SessionLogHeader(const LocalDateTime& start) {
    return WithCrLf(LogHeaderLine(start));
}

// Asked before a session, where a box eats no press of the operator.
// A folder that takes no new file has no room for the crash journal either.
void CRQZStopwatchDlg::WarnIfLogNotWritable() {
    if (!m_bLoggingOn || CanWriteLogFile(m_platform)) return;
    std::string text = Format("Die Logdatei \"%s\" kann nicht geschrieben werden.\n"
                              "Sitzungen werden nicht aufgezeichnet, solange das so bleibt.",
                              kLogFileName);
    if (!FolderTakesNewFiles(m_platform))
        text += Format("\nAuch der Absturzschutz ist aus: \"%s\" kann hier nicht angelegt werden, eine "
                       "abgebrochene Messung l\xE4sst sich nicht fortsetzen.",
                       kJournalFileName);
    m_platform.ShowMessage(text, "Fehler", kMbIconWarning);
}

// Timing goes on whether or not the log can be written. A box now would take
// the operator's next press, so the window says it instead.
void CRQZStopwatchDlg::OpenSessionLog() {
    if (!OpenLogFileForAppend()) return;
    WriteLogText(SessionLogHeader(m_sessionStartLocal));
}

// A rebuild only notes what the session wrote, in m_rebuiltLog.
bool CRQZStopwatchDlg::OpenLogFileForAppend() {
    if (!m_bRebuilding && !m_logFile.Open(RecordOpening::AtEnd)) {
        SetLogWarning(kLogNotOpenedWarning);
        return false;
    }
    SetLogWarning("");
    m_bLogOpen = 1;
    return true;
}

// Every completed line is written at once, so a crash or a flat battery in
// the middle of a trial loses nothing that was already written.
void CRQZStopwatchDlg::WriteLog(const char* format, ...) {
    if (!m_bLogOpen) return;
    va_list args;
    va_start(args, format);
    char buffer[256];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return;
    m_strLogLine += WithCrLf(buffer);
    if (m_strLogLine.empty() || m_strLogLine.back() != '\n') return;
    WriteLogText(m_strLogLine);
    m_strLogLine.clear();
}

void CRQZStopwatchDlg::WriteLogText(const std::string& text) {
    if (m_bRebuilding)
        m_rebuiltLog += text;
    else if (m_logFile.IsOpen() && !WriteLogFile(text))
        AbandonSessionLog();
}

bool CRQZStopwatchDlg::WriteLogFile(const std::string& text) {
    m_logFile.Add(text);
    return m_logFile.Write();
}

// A full disk or a lost drive: the rest of the session is not logged, which
// the operator sees in the window, and timing goes on.
void CRQZStopwatchDlg::AbandonSessionLog() {
    CloseLogFile();
    SetLogWarning(kLogWriteFailedWarning);
}

void CRQZStopwatchDlg::WriteLogSummary() {
    const long sessionHundredths = m_trial.m_nSessionHundredths;
    const auto average = [this](double kmh) {
        const std::string text = m_trial.AverageText(kmh);
        return m_trial.m_bAveragesInvalid ? text : WithUnit(text, kLogSpeed);
    };
    // The block's empty line goes out with its first line, in one write.
    const auto line = [this](SummaryField field, const std::string& value) {
        WriteLog(field == SummaryField::PenaltyTotal ? "\n%s" : "%s", LogSummaryLine(field, value).c_str());
    };
    line(SummaryField::PenaltyTotal,
         WithUnit(Format("%ld.%ld", long{m_trial.m_nPenTotalWhole}, long{m_trial.m_nPenTotalFrac}), kLogPoints));
    line(SummaryField::DeviationTotal,
         WithUnit(Format("%ld.%02ld", long{m_trial.m_nDevTotalSec}, long{m_trial.m_nDevTotalFrac}), kLogSeconds));
    line(SummaryField::SessionTime, Format("%02ldh:%02ldm:%02lds", sessionHundredths / 360000,
                                           (sessionHundredths / 6000) % 60, (sessionHundredths / 100) % 60));
    line(SummaryField::TimedAverage, average(m_trial.m_dTimedKmh));
    line(SummaryField::RoamingAverage, average(m_trial.m_dRoamingKmh));
    WriteLog("%s", LogEndLineText().c_str());
}

// A close that fails may have lost the last lines.
void CRQZStopwatchDlg::CloseSessionLog() {
    if (!CloseLogFile()) SetLogWarning(kLogWriteFailedWarning);
}

bool CRQZStopwatchDlg::CloseLogFile() {
    m_strLogLine.clear();
    m_bLogOpen = 0;
    return m_logFile.Close();
}

void CRQZStopwatchDlg::SetLogWarning(const char* text) {
    m_logWarning = text;
    ShowWarnings();
}

// The caption names the receiver's state, short and always there with a
// receiver, and then each trouble that holds, after an en dash each.
void CRQZStopwatchDlg::ShowWarnings() {
    std::string text;
    const auto add = [&text](const std::string& part) {
        if (!part.empty()) text += (text.empty() ? "" : " \x96 ") + part;
    };
    if (m_pGps) add(GpsStateText(m_gpsStateShown));
    add(m_logWarning);
    if (!m_journal.IsUpToDate()) add(kJournalNotWrittenWarning);
    if (m_prognoseTrace.HasFailed()) add(kTraceNotWrittenWarning);
    if (m_gpsLog.HasFailed()) add(kGpsLogNotWrittenWarning);
    if (m_bLineNotSaved) add(kLineNotSavedWarning);
    m_platform.ShowWindowWarning(text);
}

void CRQZStopwatchDlg::OnBnClickedLogging(int state) {
    m_bLogging = state;
    m_bLoggingOn = m_bLogging != 0;
    RecordInJournal(JournalEvent::Options);
    WarnIfLogNotWritable();
}

}  // namespace lapwatch
