#pragma once
// The Prognose's side of the session journal: the set-time laps' fixes, which
// a crash would otherwise take with it, in "stopwatch.session.trace" beside
// the journal. A lap of ten minutes at 25 Hz is some 15000 fixes, far more
// than the journal should hold, so they have a file of their own, written
// through about once a second:
//
//   lapwatch-trace 1 session=1797500520000
//   lap 2 1797500595037
//   fix 1797500595100 50.3356 6.9475 41.2 271.5
//
// "session=" is the wall-clock time of the journal's first record, so a file
// left by another session is never read into this one. A resume reads the
// file back into the Prognose, which then has the traces it had.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/Platform.h"
#include "gps/Nmea.h"
#include "records/RecordFile.h"

namespace lapwatch {

class Prognose;

extern const char kTraceFileName[];
// The caption's warning while the session's trace cannot be written.
extern const char kTraceNotWrittenWarning[];
// Beside a journal set aside under this name.
std::string TraceNameBeside(const std::string& journalName);

class PrognoseTraceFile {
public:
    explicit PrognoseTraceFile(Platform& platform)
        : m_platform(platform), m_file(platform, kTraceFileName, RecordDurability::Disk) {}
    ~PrognoseTraceFile() { Close(); }

    // The session's first press; the file starts afresh.
    void Create(int64_t sessionUtcMs);
    // What the Prognose is told, in the same order.
    void LapStarted(int segment, double startUtcMs);
    void Add(const GpsFix& fix);
    // The session has ended cleanly: nothing to resume.
    void End();
    void Close();
    // The fixes written before did not reach the disk after all.
    void FailedLate();
    // The session's trace could not be written: it goes on without one.
    bool HasFailed() const { return m_file.HasFailed(); }

    // The file of the session whose journal began at sessionUtcMs, read into
    // the Prognose and written whole again without a line the crash cut off.
    // False, and nothing read, when it is missing, broken or of another session.
    bool Restore(int64_t sessionUtcMs, Prognose& prognose);

private:
    void Write(bool now);
    void Fail();

    Platform& m_platform;
    RecordFile m_file;
    int64_t m_lastWriteUtcMs = 0;
    bool m_recording = false;  // a set-time lap runs
    bool m_holding = false;    // while a restore reads the file back
    std::optional<GpsFix> m_lastFix;
    bool m_lastFixWritten = false;  // a lap's line needs it before it only once
};

}  // namespace lapwatch
