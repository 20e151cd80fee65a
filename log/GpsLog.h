#pragma once
// The receiver's sentences of each logged session, appended to "RQZ_GPS.nmea"
// as they came, one a line: the drive of a trial, for a map or a replay.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "records/RecordFile.h"

namespace lapwatch {

extern const char kGpsLogFileName[];
// The caption's warning once the file cannot be written.
extern const char kGpsLogNotWrittenWarning[];

// A sentence goes to the system a second after it came at the latest; one
// write per sentence would cost the window's thread ten or more a second.
class GpsSentenceLog {
public:
    explicit GpsSentenceLog(Platform& platform) : m_file(platform, kGpsLogFileName, RecordDurability::System) {}

    // False when the file cannot be opened.
    bool Open() { return m_file.Open(RecordOpening::AtEnd); }
    // Nothing while the file is not open.
    void Add(std::string_view sentence, int64_t arrivalTick);
    // A write that fails closes the file: the rest of the session is not written.
    void WriteIfDue(int64_t nowTick);
    // What waits is written first.
    void Close() { m_file.Close(); }
    // Since the file was last opened, a call failed.
    bool HasFailed() const { return m_file.HasFailed(); }

private:
    RecordFile m_file;
    int64_t m_firstPendingTick = 0;
};

}  // namespace lapwatch
