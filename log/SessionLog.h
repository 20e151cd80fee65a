#pragma once
// The session log, appended session by session in the working directory, and
// beside it the receiver's sentences of each logged session ("RQZ_GPS.nmea").
// Timing goes on whatever happens to either file: a failure shows in the
// window's caption, which the owner composes from the warnings here.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/Format.h"
#include "base/Platform.h"
#include "clock/SessionClock.h"
#include "log/GpsLog.h"
#include "records/RecordFile.h"
#include "trial/LogFormat.h"
#include "trial/TrialState.h"

namespace lapwatch {

extern const char kLogNotOpenedWarning[];

// The line that opens a session in the log, with its line ends as written.
std::string SessionLogHeader(const LocalDateTime& start);

class SessionLogWriter {
public:
    // While the clock rebuilds a resumed session, the log only notes what it
    // would write. `warningsChanged` is called when a warning
    // here comes or goes.
    SessionLogWriter(Platform& platform, const SessionClock& clock, std::function<void()> warningsChanged);

    // Asked before a session, where a box eats no press of the operator.
    void WarnIfNotWritable();
    // A session starts: its header, or the warning that it is not logged.
    void Open(const LocalDateTime& start);
    // Appended to without a header; false when the file cannot be opened.
    bool OpenForAppend();
    // Written when a line is complete.
    void Write(const char* format, ...) LAPWATCH_PRINTF_FORMAT(2, 3);
    void WriteText(const std::string& text);
    // The block that ends a completed trial.
    void WriteSummary(const TrialState& trial);
    void Close();
    void SetWarning(const char* text);
    const std::string& Warning() const { return m_warning; }

    // A rebuild starts; what it writes is kept from its first line.
    void StartRebuild() { m_rebuilt.clear(); }
    const std::string& Rebuilt() const { return m_rebuilt; }

    // ---- The receiver's sentences, with the session log: the file holds the sessions the log holds ----
    void OpenGps();
    void AddSentence(std::string_view sentence, int64_t arrivalTick) { m_gps.Add(sentence, arrivalTick); }
    void WriteGpsIfDue(int64_t nowTick);
    void CloseGps();
    bool GpsFailed() const { return m_gps.HasFailed(); }

    int m_bLogOpen = 0;  // journaled: a resumed session's log opens again

private:
    bool WriteFile(const std::string& text);
    void Abandon();
    bool CloseFile();
    void SayIfGpsFailureChanged(bool failedBefore);

    Platform& m_platform;
    const SessionClock& m_clock;
    std::function<void()> m_warningsChanged;
    RecordFile m_file;
    std::string m_line;     // written when the line is complete
    std::string m_warning;
    std::string m_rebuilt;  // what the rebuilt session wrote to its log, from its first line
    GpsSentenceLog m_gps;
};

}  // namespace lapwatch
