#pragma once
// The receiver's sentences of each logged session, appended to "RQZ_GPS.nmea"
// as they came, one a line: the drive of a trial, for a map or a replay.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/Platform.h"

namespace lapwatch {

extern const char kGpsLogFileName[];
// The caption's warning once the file cannot be written.
extern const char kGpsLogNotWrittenWarning[];

// A sentence goes to the system a second after it came at the latest; one
// write per sentence would cost the window's thread ten or more a second.
class GpsSentenceLog {
public:
    explicit GpsSentenceLog(Platform& platform) : m_platform(platform) {}
    ~GpsSentenceLog() { Close(); }
    GpsSentenceLog(const GpsSentenceLog&) = delete;
    GpsSentenceLog& operator=(const GpsSentenceLog&) = delete;

    // False when the file cannot be opened.
    bool Open();
    // Nothing while the file is not open.
    void Add(std::string_view sentence, int64_t arrivalTick);
    // False when a write failed: the file is closed, and the rest of the
    // session is not written.
    bool WriteIfDue(int64_t nowTick);
    // What waits is written first; false when that or the close failed.
    bool Close();

private:
    bool WritePending();

    Platform& m_platform;
    std::FILE* m_file = nullptr;
    std::string m_pending;
    int64_t m_firstPendingTick = 0;
};

}  // namespace lapwatch
