/*
 * Gathers a session's bytes in a buffer and hands them to the platform on Write. Write and Close
 * call each other; that ends because Write empties the buffer before it closes, whether its bytes
 * went out or not.
 */
#include "records/RecordFile.h"

namespace lapwatch {

bool RecordFile::Open(RecordOpening opening) {
    Close();
    m_file = m_platform.OpenFile(m_name, opening == RecordOpening::Afresh ? "wb" : "ab");
    m_failed = m_file == nullptr;
    return !m_failed;
}

void RecordFile::Add(std::string_view bytes) {
    if (m_file) m_pending.append(bytes);
}

bool RecordFile::Write() {
    if (!m_file) return false;
    if (m_pending.empty()) return true;
    const bool written = m_platform.WriteFile(m_file, m_pending, m_durability == RecordDurability::Disk);
    m_pending.clear();
    if (written) return true;
    m_failed = true;
    Close();
    return false;
}

bool RecordFile::Rewrite(const std::string& whole) {
    // The result needs no check: without an open file Add keeps nothing and Write returns false,
    // which leads to Remove.
    Open(RecordOpening::Afresh);
    Add(whole);
    if (Write()) return true;
    Remove();
    return false;
}

// A write that fails has closed the file already.
bool RecordFile::Close() {
    if (!m_file) return true;
    if (!Write()) return false;
    const bool closed = m_platform.CloseFile(m_file);
    m_file = nullptr;
    if (!closed) m_failed = true;
    return closed;
}

void RecordFile::Remove() {
    // Emptied before Close, which would otherwise write what waits.
    m_pending.clear();
    Close();
    m_platform.RemoveFile(m_name);
}

bool RecordFile::FailLate() {
    if (!m_file) return false;
    m_pending.clear();
    m_failed = true;
    Close();
    return true;
}

void RecordFile::Discard() {
    Remove();
    m_failed = false;
}

}  // namespace lapwatch
