#pragma once
// NMEA 0183 from a GPS receiver: the bytes cut into sentences, RMC and GGA of
// any talker read into fixes. Receivers send empty fields, sentences we do not
// use, partial lines after a reset and bytes of binary protocols besides: all
// of it is skipped and counted, never an error.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lapwatch {

// One sentence as read; an empty field is "unknown", never zero.
struct NmeaSentence {
    enum class Type { Rmc, Gga };
    Type type = Type::Rmc;
    int32_t timeOfDayMs = 0;               // 0 to 86400999: 23:59:60 is a leap second
    std::optional<int32_t> daysSince1970;  // RMC's date
    bool valid = false;                    // RMC status A, GGA quality above 0
    std::optional<double> latitude;        // degrees, north positive
    std::optional<double> longitude;       // degrees, east positive
    std::optional<double> speedMs;         // over ground
    std::optional<double> courseDeg;       // over ground, clockwise from true north
};

enum class NmeaResult {
    Read,     // an RMC or GGA with a time of day
    Skipped,  // well-formed, but nothing we use (another type, no time yet)
    Broken,   // no checksum, a wrong one, or fields that make no sense
};

struct CivilDate {
    int year;
    int month;
    int day;
};
// The date of a day counted from 1970-01-01 (proleptic Gregorian).
CivilDate CivilDateOf(int64_t daysSince1970);
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int32_t DaysFromCivil(int year, int month, int day);

// One sentence from '$' up to its checksum, with or without the line end.
NmeaResult ReadNmeaSentence(std::string_view line, NmeaSentence& sentence);
// '$', a body and "*hh" that matches it, whatever the body says.
bool HasValidChecksum(std::string_view line);

// Cuts a byte stream into sentences. A sentence starts at '$' and ends at a
// line end; bytes between sentences, and sentences cut off by another '$', by
// a byte no sentence holds or by their length, are counted as dropped.
class NmeaSplitter {
public:
    // Takes bytes from the front of bytes until a sentence is complete, which
    // is then in sentence (without its line end). False when the bytes are
    // used up first; the part of a sentence seen so far is kept for the next call.
    bool Next(std::string_view& bytes, std::string& sentence);
    uint64_t DroppedBytes() const { return m_droppedBytes; }

private:
    void DropPending();
    std::string m_pending;  // from '$' on
    uint64_t m_droppedBytes = 0;
};

// The body between '$' and '*' of a sentence whose checksum matches.
bool NmeaBody(std::string_view sentence, std::string_view& body);
// "$" body "*hh" CR LF, as a receiver or a command to one carries it.
std::string NmeaWithChecksum(std::string_view body);

// One fix: what the sentences of one time of day say together.
struct GpsFix {
    // Milliseconds since 1970-01-01 UTC. Before the first RMC gives a date,
    // the days are counted from the PC's date or, without one, from
    // 1970-01-01, so a drive keeps its order across midnight either way.
    int64_t utcMs = 0;
    bool dated = false;
    bool valid = false;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> speedMs;
    std::optional<double> courseDeg;

    bool HasPosition() const { return valid && latitude && longitude; }
};

struct NmeaCounts {
    uint64_t read = 0;
    uint64_t skipped = 0;
    uint64_t broken = 0;
};

// Turns sentences into fixes. A fix is complete once its epoch is: its RMC has
// come (it carries all a crossing needs), or the type of sentence that ended
// the epoch before; else when a sentence of another time of day starts the
// next epoch. A GGA after the RMC of its time adds nothing.
//
// The times stay on one timeline across a leap second: the day after
// 23:59:60 is counted a second later.
class GpsFixReader {
public:
    // pcUtcMs, the PC's UTC clock, dates the fixes of a receiver that sends no RMC.
    explicit GpsFixReader(std::function<int64_t()> pcUtcMs = {}) : m_pcUtcMs(std::move(pcUtcMs)) {}
    // Appends the fixes the sentence completes (none, one or two).
    void Add(std::string_view sentence, std::vector<GpsFix>& fixes);
    // The last fix, when it is still open at the end of the input.
    void Finish(std::vector<GpsFix>& fixes);
    const NmeaCounts& Counts() const { return m_counts; }

private:
    int64_t UtcOf(const NmeaSentence& sentence);
    int64_t DayStartOf(const NmeaSentence& sentence) const;
    void Open(const NmeaSentence& sentence, int64_t utcMs);
    void Merge(const NmeaSentence& sentence);
    void Emit(std::vector<GpsFix>& fixes);
    void AddMotionFromPositions();

    std::function<int64_t()> m_pcUtcMs;
    NmeaCounts m_counts;
    GpsFix m_open;
    bool m_hasOpen = false;      // a fix of m_open's time is being put together
    bool m_openEmitted = false;  // and it went out complete
    NmeaSentence::Type m_lastType = NmeaSentence::Type::Rmc;
    std::optional<NmeaSentence::Type> m_epochEndType;  // the last type of the epoch before
    int32_t m_lastTimeOfDayMs = -1;
    int64_t m_dayStartMs = 0;
    int64_t m_leapSecondsMs = 0;
    bool m_dated = false;
    std::optional<GpsFix> m_placedBefore[2];  // the last two fixes with a position, the latest first
};

}  // namespace lapwatch
