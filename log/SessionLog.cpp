// Writes each logged session into the log file. The bytes are what a reader of
// the file relies on: Windows-1252, CR LF line ends, fixed columns, the same on
// every platform; so the file is written in binary mode with explicit CR LF.

#include "log/SessionLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/Format.h"
#include "engine/RQZStopwatchDlg.h"

namespace lapwatch {

const char kLogFileName[] = "RQZ_Logfile.txt";

namespace {

const char kLogProbeName[] = "RQZ_Logfile.txt.probe";
const char kLogNotOpenedWarning[] = "Logdatei kann nicht ge\xF6" "ffnet werden: Sitzung wird nicht aufgezeichnet!";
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

// Opening the file for update neither creates nor changes it; a missing file
// is judged by a stand-in of another name, which is removed at once.
bool CanWriteLogFile(Platform& platform) {
    if (std::FILE* update = std::fopen(kLogFileName, "r+b")) {
        std::fclose(update);
        return true;
    }
    if (platform.FileExists(kLogFileName)) return false;  // read-only, or a folder of that name
    std::FILE* probe = std::fopen(kLogProbeName, "wb");
    if (!probe) return false;
    std::fclose(probe);
    std::remove(kLogProbeName);
    return true;
}

}  // namespace

// Asked before a session, where a box eats no press of the operator.
void CRQZStopwatchDlg::WarnIfLogNotWritable() {
    if (!m_bLoggingOn || CanWriteLogFile(m_platform)) return;
    m_platform.ShowMessage(
        Format("Die Logdatei \"%s\" kann nicht geschrieben werden.\n"
               "Sitzungen werden nicht aufgezeichnet, solange das so bleibt.",
               kLogFileName),
        "Fehler", kMbIconWarning);
}

// Timing goes on whether or not the log can be written. A box now would take
// the operator's next press, so the window says it instead.
void CRQZStopwatchDlg::OpenSessionLog() {
    if (!OpenLogFileForAppend()) return;
    LocalDateTime now;
    if (!m_platform.LocalNow(now)) now = LocalDateTime{};
    WriteLog("\n---------------------  Start Session: %02d.%02d.%d , %02d:%02d Uhr  ---------------------\n",
             now.day, now.month, now.year, now.hour, now.minute);
}

bool CRQZStopwatchDlg::OpenLogFileForAppend() {
    m_pLogFile = std::fopen(kLogFileName, "ab");
    if (!m_pLogFile) {
        m_platform.ShowWindowWarning(kLogNotOpenedWarning);
        return false;
    }
    m_platform.ShowWindowWarning("");
    m_bLogOpen = 1;
    return true;
}

// Every completed line is flushed, so a crash or a flat battery in the middle
// of a trial loses nothing that was already written.
void CRQZStopwatchDlg::WriteLog(const char* format, ...) {
    if (!m_pLogFile) return;
    va_list args;
    va_start(args, format);
    char buffer[256];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return;
    const std::string piece = WithCrLf(buffer);
    const bool lineEnds = piece.find('\n') != std::string::npos;
    const bool written = std::fwrite(piece.data(), 1, piece.size(), m_pLogFile) == piece.size() &&
                         (!lineEnds || std::fflush(m_pLogFile) == 0);
    if (!written) AbandonSessionLog();
}

// A full disk or a lost drive: the rest of the session is not logged, which
// the operator sees in the window, and timing goes on.
void CRQZStopwatchDlg::AbandonSessionLog() {
    CloseSessionLog();
    m_platform.ShowWindowWarning(kLogWriteFailedWarning);
}

void CRQZStopwatchDlg::WriteLogSummary() {
    const long sessionHundredths = m_nSessionHundredths;
    const auto average = [this](double kmh) {
        const std::string text = AverageText(kmh);
        return m_bAveragesInvalid ? text : text + " km/h";
    };
    WriteLog("\nStrafpunkte Gesamt:    %ld.%ld Pkt.\n", long{m_nPenTotalWhole}, long{m_nPenTotalFrac});
    WriteLog("Zeitabweichung Gesamt: %ld.%02ld Sek.\n", long{m_nDevTotalSec}, long{m_nDevTotalFrac});
    WriteLog("Gesamtzeit:            %02ldh:%02ldm:%02lds\n", sessionHundredths / 360000,
             (sessionHundredths / 6000) % 60, (sessionHundredths / 100) % 60);
    WriteLog("Durchschnitt:          %s\n", average(m_dTimedKmh).c_str());
    WriteLog("Roaming-Durchschnitt:  %s\n", average(m_dRoamingKmh).c_str());
    WriteLog("---------------------------------- Session Ende -----------------------------------\n");
}

void CRQZStopwatchDlg::CloseSessionLog() {
    if (!m_pLogFile) return;
    std::fclose(m_pLogFile);
    m_pLogFile = nullptr;
    m_bLogOpen = 0;
}

void CRQZStopwatchDlg::OnBnClickedLogging() {
    UpdateData(true);
    m_bLoggingOn = m_bLogging != 0;
    RecordInJournal(JournalEvent::Options);
    WarnIfLogNotWritable();
}

}  // namespace lapwatch
