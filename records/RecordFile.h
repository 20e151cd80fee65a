#pragma once
// A file that a session writes record by record: the bytes wait in a buffer
// until their writer says they are due, then go to the system at once (or
// through to the disk, which survives a power cut). A call that fails is kept
// as the file's failure, for its writer to say in the window once; the bytes
// that failed are never written again, as part of them may be in the file.

#include <cstdio>
#include <string>
#include <string_view>

#include "base/Platform.h"

namespace lapwatch {

enum class RecordDurability { System, Disk };
enum class RecordOpening { Afresh, AtEnd };

class RecordFile {
public:
    RecordFile(Platform& platform, const char* name, RecordDurability durability)
        : m_platform(platform), m_name(name), m_durability(durability) {}
    ~RecordFile() { Close(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const char* Name() const { return m_name; }
    // Closes what is open first; the failure kept so far is forgotten, and a
    // file that cannot be opened is the new one. False when it cannot be opened.
    bool Open(RecordOpening opening);
    bool IsOpen() const { return m_file != nullptr; }
    // Waits for Write; nothing while the file is not open.
    void Add(std::string_view bytes);
    bool HasPending() const { return !m_pending.empty(); }
    // What waits goes out; false when the file is not open or the write
    // failed, which closes the file.
    bool Write();
    // Starts the file afresh with these bytes. A file that cannot be written
    // whole is removed: a record with a hole would mislead whoever reads it.
    bool Rewrite(const std::string& whole);
    // What waits goes out first; false when that or the close failed.
    bool Close();
    // What waits is dropped and the file removed; its failure is kept.
    void Remove();
    // Removed with nothing missing from it: the record is no longer needed.
    void Discard();
    // The bytes written before did not reach the disk after all: what waits
    // is dropped, the file let go and the failure kept. False when the file
    // was not open, and the failure is no longer its writer's concern.
    bool FailLate();
    bool HasFailed() const { return m_failed; }

private:
    Platform& m_platform;
    const char* m_name;
    RecordDurability m_durability;
    std::FILE* m_file = nullptr;
    std::string m_pending;
    bool m_failed = false;
};

}  // namespace lapwatch
