// Writes each logged session into the log file. The bytes are what a reader of
// the file relies on: Windows-1252, CR LF line ends, fixed columns, the same on
// every platform; so the file is written in binary mode with explicit CR LF.

#include "log/SessionLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "base/Format.h"
#include "journal/SessionJournal.h"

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

SessionLogWriter::SessionLogWriter(Platform& platform, const SessionClock& clock, std::function<void()> warningsChanged)
    : m_platform(platform),
      m_clock(clock),
      m_warningsChanged(std::move(warningsChanged)),
      m_file(platform, kLogFileName, RecordDurability::System),
      m_gps(platform) {}

// A folder that takes no new file has no room for the crash journal either.
void SessionLogWriter::WarnIfNotWritable() {
    if (CanWriteLogFile(m_platform)) return;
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
void SessionLogWriter::Open(const LocalDateTime& start) {
    if (!OpenForAppend()) return;
    WriteText(SessionLogHeader(start));
}

bool SessionLogWriter::OpenForAppend() {
    if (!m_clock.IsRebuilding() && !m_file.Open(RecordOpening::AtEnd)) {
        SetWarning(kLogNotOpenedWarning);
        return false;
    }
    SetWarning("");
    m_bLogOpen = 1;
    return true;
}

// Every completed line is written at once, so a crash or a flat battery in
// the middle of a trial loses nothing that was already written.
void SessionLogWriter::Write(const char* format, ...) {
    if (!m_bLogOpen) return;
    va_list args;
    va_start(args, format);
    char buffer[256];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return;
    m_line += WithCrLf(buffer);
    if (m_line.empty() || m_line.back() != '\n') return;
    WriteText(m_line);
    m_line.clear();
}

void SessionLogWriter::WriteText(const std::string& text) {
    if (m_clock.IsRebuilding())
        m_rebuilt += text;
    else if (m_file.IsOpen() && !WriteFile(text))
        Abandon();
}

bool SessionLogWriter::WriteFile(const std::string& text) {
    m_file.Add(text);
    return m_file.Write();
}

// A full disk or a lost drive: the rest of the session is not logged, which
// the operator sees in the window, and timing goes on.
void SessionLogWriter::Abandon() {
    CloseFile();
    SetWarning(kLogWriteFailedWarning);
}

void SessionLogWriter::WriteSummary(const TrialState& trial) {
    const long sessionHundredths = trial.m_nSessionHundredths;
    const auto average = [&trial](double kmh) {
        const std::string text = trial.AverageText(kmh);
        return trial.m_bAveragesInvalid ? text : WithUnit(text, kLogSpeed);
    };
    // The block's empty line goes out with its first line, in one write.
    const auto line = [this](SummaryField field, const std::string& value) {
        Write(field == SummaryField::PenaltyTotal ? "\n%s" : "%s", LogSummaryLine(field, value).c_str());
    };
    line(SummaryField::PenaltyTotal,
         WithUnit(Format("%ld.%ld", long{trial.m_nPenTotalWhole}, long{trial.m_nPenTotalFrac}), kLogPoints));
    line(SummaryField::DeviationTotal,
         WithUnit(Format("%ld.%02ld", long{trial.m_nDevTotalSec}, long{trial.m_nDevTotalFrac}), kLogSeconds));
    line(SummaryField::SessionTime, Format("%02ldh:%02ldm:%02lds", sessionHundredths / 360000,
                                           (sessionHundredths / 6000) % 60, (sessionHundredths / 100) % 60));
    line(SummaryField::TimedAverage, average(trial.m_dTimedKmh));
    line(SummaryField::RoamingAverage, average(trial.m_dRoamingKmh));
    Write("%s", LogEndLineText().c_str());
}

// A close that fails may have lost the last lines.
void SessionLogWriter::Close() {
    if (!CloseFile()) SetWarning(kLogWriteFailedWarning);
}

bool SessionLogWriter::CloseFile() {
    m_line.clear();
    m_bLogOpen = 0;
    return m_file.Close();
}

void SessionLogWriter::SetWarning(const char* text) {
    m_warning = text;
    m_warningsChanged();
}

void SessionLogWriter::OpenGps() {
    if (m_clock.IsRebuilding()) return;
    const bool failedBefore = m_gps.HasFailed();
    m_gps.Open();
    SayIfGpsFailureChanged(failedBefore);
}

void SessionLogWriter::WriteGpsIfDue(int64_t nowTick) {
    const bool failedBefore = m_gps.HasFailed();
    m_gps.WriteIfDue(nowTick);
    SayIfGpsFailureChanged(failedBefore);
}

void SessionLogWriter::CloseGps() {
    const bool failedBefore = m_gps.HasFailed();
    m_gps.Close();
    SayIfGpsFailureChanged(failedBefore);
}

// Said once: the failed file is not tried again in the session.
void SessionLogWriter::SayIfGpsFailureChanged(bool failedBefore) {
    if (m_gps.HasFailed() != failedBefore) m_warningsChanged();
}

}  // namespace lapwatch
