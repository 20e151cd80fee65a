#include "log/GpsLog.h"


namespace lapwatch {

const char kGpsLogFileName[] = "RQZ_GPS.nmea";
const char kGpsLogNotWrittenWarning[] = "\"RQZ_GPS.nmea\" kann nicht geschrieben werden: GPS wird nicht aufgezeichnet!";

namespace {

// Well inside the second that a sentence may wait, whatever the tick's rhythm.
constexpr int64_t kWriteAfterMs = 500;

}  // namespace

// NMEA 0183 ends each sentence with CR LF: the file stays a receiver's stream,
// which any NMEA tool (and the replay tool) reads, whatever line end came.
void GpsSentenceLog::Add(std::string_view sentence, int64_t arrivalTick) {
    if (!m_file.IsOpen()) return;
    while (!sentence.empty() && (sentence.back() == '\n' || sentence.back() == '\r')) sentence.remove_suffix(1);
    if (!m_file.HasPending()) m_firstPendingTick = arrivalTick;
    m_file.Add(sentence);
    m_file.Add("\r\n");
}

void GpsSentenceLog::WriteIfDue(int64_t nowTick) {
    if (m_file.HasPending() && nowTick - m_firstPendingTick >= kWriteAfterMs) m_file.Write();
}

}  // namespace lapwatch
