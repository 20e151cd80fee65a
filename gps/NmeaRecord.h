#pragma once
// A receiver's recorded bytes, cut into sentences as the program cuts them
// from the port: any line end, bytes between sentences dropped. The replay
// tool and the Auswertung read a record through it, so that they see what the
// program saw.

#include <iosfwd>
#include <string>

#include "gps/Nmea.h"

namespace lapwatch {

class NmeaRecordReader {
public:
    explicit NmeaRecordReader(std::istream& in) : m_in(in) {}
    // The next whole sentence, without its line end; false at the end of the record.
    bool Next(std::string& sentence);
    // Stretches of bytes that no sentence holds, and sentences cut off.
    long DroppedPieces() const { return m_droppedPieces; }

private:
    std::istream& m_in;
    NmeaSplitter m_splitter;
    long m_droppedPieces = 0;
    bool m_dropping = false;    // the byte before was dropped too
    bool m_inSentence = false;  // a sentence has begun and not ended
};

}  // namespace lapwatch
