#include "log/GpsLog.h"

#include "engine/RQZStopwatchDlg.h"

namespace lapwatch {

const char kGpsLogFileName[] = "RQZ_GPS.nmea";
const char kGpsLogNotWrittenWarning[] = "\"RQZ_GPS.nmea\" kann nicht geschrieben werden: GPS wird nicht aufgezeichnet!";

namespace {

// Well inside the second that a sentence may wait, whatever the tick's rhythm.
constexpr int64_t kWriteAfterMs = 500;

}  // namespace

bool GpsSentenceLog::Open() {
    Close();
    m_file = m_platform.OpenFile(kGpsLogFileName, "ab");
    return m_file != nullptr;
}

// NMEA 0183 ends each sentence with CR LF: the file stays a receiver's stream,
// which any NMEA tool (and the replay tool) reads, whatever line end came.
void GpsSentenceLog::Add(std::string_view sentence, int64_t arrivalTick) {
    if (!m_file) return;
    while (!sentence.empty() && (sentence.back() == '\n' || sentence.back() == '\r')) sentence.remove_suffix(1);
    if (m_pending.empty()) m_firstPendingTick = arrivalTick;
    m_pending.append(sentence).append("\r\n");
}

bool GpsSentenceLog::WriteIfDue(int64_t nowTick) {
    if (!m_file || m_pending.empty() || nowTick - m_firstPendingTick < kWriteAfterMs) return true;
    if (WritePending()) return true;
    Close();
    return false;
}

bool GpsSentenceLog::WritePending() {
    const bool written = m_pending.empty() || m_platform.WriteFile(m_file, m_pending, false);
    m_pending.clear();
    return written;
}

bool GpsSentenceLog::Close() {
    if (!m_file) return true;
    const bool written = WritePending();
    const bool closed = m_platform.CloseFile(m_file);
    m_file = nullptr;
    return written && closed;
}

// With the session log: the file holds the sessions the log holds.
void CRQZStopwatchDlg::OpenGpsLog() {
    if (!m_pGps || !m_bLoggingOn || m_bRebuilding) return;
    SetGpsLogWarning(m_gpsLog.Open() ? "" : kGpsLogNotWrittenWarning);
}

void CRQZStopwatchDlg::WriteGpsLogIfDue(int64_t nowTick) {
    if (!m_gpsLog.WriteIfDue(nowTick)) SetGpsLogWarning(kGpsLogNotWrittenWarning);
}

void CRQZStopwatchDlg::CloseGpsLog() {
    if (!m_gpsLog.Close()) SetGpsLogWarning(kGpsLogNotWrittenWarning);
}

// Said once: the failed file is not tried again in the session.
void CRQZStopwatchDlg::SetGpsLogWarning(const char* text) {
    if (m_gpsLogWarning == text) return;
    m_gpsLogWarning = text;
    ShowWarnings();
}

}  // namespace lapwatch
