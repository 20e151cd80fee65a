#include "gps/NmeaRecord.h"

#include <istream>
#include <string_view>

namespace lapwatch {

// A byte at a time, so that each stretch of dropped bytes is counted once.
bool NmeaRecordReader::Next(std::string& sentence) {
    char c;
    while (m_in.get(c)) {
        const uint64_t droppedBefore = m_splitter.DroppedBytes();
        std::string_view byte(&c, 1);
        const bool complete = m_splitter.Next(byte, sentence);
        const bool dropped = m_splitter.DroppedBytes() != droppedBefore;
        if (dropped && (!m_dropping || c == '$')) ++m_droppedPieces;
        m_dropping = dropped && c != '$';
        // A '$' begins a sentence; a line end or a dropped byte ends it.
        if (c == '$' || c == '\r' || c == '\n' || dropped) m_inSentence = c == '$';
        if (complete) return true;
    }
    // A record cut off within its last sentence.
    if (m_inSentence) ++m_droppedPieces;
    m_inSentence = false;
    return false;
}

}  // namespace lapwatch
