/*
 * Reads a receiver's byte stream in three stages: bytes are cut into sentences, each sentence is
 * checked and parsed into fields, and sentences of one time of day are merged into a fix. Each
 * stage rejects what it can't use and counts or reports it. The parser keeps no state, while the
 * splitter holds a partial sentence and the fix reader holds the open fix, the running day and the
 * last placed fixes between calls. Sentences must therefore reach the fix reader in the order they
 * arrived, because midnight, leap seconds and the end of an epoch are all told from the sentence
 * before.
 */
#include "gps/Nmea.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "gps/Crossing.h"

namespace lapwatch {
namespace {

constexpr int32_t kDayMs = 86400000;
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
// The standard allows 82 characters; some receivers send a little more.
constexpr size_t kLongestSentence = 120;
// An RMC needs 12 fields and a GGA 15, so this leaves room for longer variants; fields beyond it
// are ignored, not refused.
constexpr size_t kMostFields = 24;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The body between '$' and '*', when the checksum after it matches.
bool CheckedBody(std::string_view line, std::string_view& body) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // Four characters are the least that hold '$' and "*hh"; the test also keeps the indexes from
    // the end within the line.
    if (line.size() < 4 || line[0] != '$' || line[line.size() - 3] != '*') return false;
    const int high = HexDigit(line[line.size() - 2]);
    const int low = HexDigit(line[line.size() - 1]);
    if (high < 0 || low < 0) return false;
    body = line.substr(1, line.size() - 4);
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    return sum == static_cast<unsigned>(high * 16 + low);
}

using Fields = std::array<std::string_view, kMostFields>;

// The fields are views into body and live only as long as its characters do. Empty fields count,
// so "A,,B" gives 3, and an empty body gives one empty field.
size_t SplitFields(std::string_view body, Fields& fields) {
    size_t count = 0;
    for (size_t start = 0;; ++count) {
        if (count == kMostFields) return count;
        const size_t comma = body.find(',', start);
        fields[count] = body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) return count + 1;
        start = comma + 1;
    }
}

// Digits with an optional fraction. Whole and fraction are read apart, each in
// 64 bits, so that seven and more decimals of minutes keep their precision.
struct Decimal {
    // For "4807.038": whole 4807, fraction 0.038, 4 whole digits and 3 fraction digits. The digit
    // counts let callers check a fixed width that leading zeros would otherwise hide.
    int64_t whole = 0;
    double fraction = 0.0;
    int wholeDigits = 0;
    int fractionDigits = 0;
};

// Eighteen digits fit into 64 bits; no receiver sends more.
constexpr int kMostDigits = 18;

bool ReadDecimal(std::string_view field, Decimal& value) {
    size_t at = 0;
    for (; at < field.size() && IsDigit(field[at]); ++at) {
        if (++value.wholeDigits > kMostDigits) return false;
        value.whole = value.whole * 10 + (field[at] - '0');
    }
    if (at < field.size() && field[at] == '.') {
        int64_t digits = 0;
        double scale = 1.0;
        for (++at; at < field.size() && IsDigit(field[at]); ++at) {
            if (++value.fractionDigits > kMostDigits) return false;
            digits = digits * 10 + (field[at] - '0');
            scale *= 10.0;
        }
        value.fraction = static_cast<double>(digits) / scale;
    }
    // The whole field must be used up and hold at least one digit: "5." and ".5" pass, while "",
    // ".", "-5" and "5x" fail.
    return at == field.size() && value.wholeDigits + value.fractionDigits > 0;
}

// Empty is unknown (true, nothing set); anything else must be a number.
bool ReadOptionalNumber(std::string_view field, std::optional<double>& value, double factor = 1.0) {
    if (field.empty()) return true;
    Decimal decimal;
    if (!ReadDecimal(field, decimal)) return false;
    value = (static_cast<double>(decimal.whole) + decimal.fraction) * factor;
    return true;
}

// hhmmss with 0 to 3 decimals; 23:59:60 is a leap second.
bool ReadTimeOfDay(std::string_view field, int32_t& timeOfDayMs) {
    Decimal time;
    if (!ReadDecimal(field, time) || time.wholeDigits != 6 || time.fractionDigits > 3) return false;
    const int64_t hours = time.whole / 10000, minutes = time.whole / 100 % 100, seconds = time.whole % 100;
    const bool leapSecond = hours == 23 && minutes == 59 && seconds == 60;
    if (hours > 23 || minutes > 59 || (seconds > 59 && !leapSecond)) return false;
    // Adding a half rounds to the nearest millisecond, so a product just below a whole number does
    // not lose one.
    const int64_t fractionMs = static_cast<int64_t>(time.fraction * 1000.0 + 0.5);
    // "235960.5" gives 86400500, beyond a normal day's length; UtcOf recognises a leap second by
    // that.
    timeOfDayMs = static_cast<int32_t>(((hours * 60 + minutes) * 60 + seconds) * 1000 + fractionMs);
    return true;
}

}  // namespace

// Counts years from March, so that a leap day is the last day of its year and the month lengths
// follow one formula. 2024-03-01 gives era 5, year 24 and day 0 of that year: 5 * 146097 + 8766 -
// 719468 = 19783.
int32_t DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilDateOf(int64_t daysSince1970) {
    const int64_t z = daysSince1970 + 719468;
    // Division truncates towards zero, so negative day counts are moved down first to land in the
    // era before.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 can't run into the next year:
    // day 8766 of an era gives 8760 / 365 = 24.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    // shifted counts months from March: 0 is March, 10 and 11 are January and February, which
    // belong to the next civil year, hence the year's correction below.
    const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2)), month,
            static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1)};
}

namespace {

// ddmmyy; the two-digit year lies between 1980 and 2079.
bool ReadDate(std::string_view field, std::optional<int32_t>& days) {
    if (field.empty()) return true;
    Decimal date;
    // "010324" reads as 10324, so the width is checked by the digit count; it then splits into day
    // 1, month 3, year 24.
    if (!ReadDecimal(field, date) || date.wholeDigits != 6 || date.fractionDigits != 0) return false;
    const int day = static_cast<int>(date.whole / 10000), month = static_cast<int>(date.whole / 100 % 100);
    const int shortYear = static_cast<int>(date.whole % 100);
    if (day < 1 || day > 31 || month < 1 || month > 12) return false;
    days = DaysFromCivil(shortYear < 80 ? 2000 + shortYear : 1900 + shortYear, month, day);
    return true;
}

// ddmm.mmmm or dddmm.mmmm with its hemisphere; both empty is unknown.
bool ReadAngle(std::string_view field, std::string_view hemisphere, int degreeDigits, char negative,
               char positive, double limit, std::optional<double>& angle) {
    if (field.empty() && hemisphere.empty()) return true;
    Decimal value;
    // Latitude has 4 whole digits and longitude 5. A value without its hemisphere, or the reverse,
    // fails here.
    if (!ReadDecimal(field, value) || value.wholeDigits != degreeDigits + 2 || hemisphere.size() != 1) return false;
    if (hemisphere[0] != negative && hemisphere[0] != positive) return false;
    // "4807.038" with 'N' gives 48 degrees and 7.038 minutes, that is 48 + 0.1173 = 48.1173.
    const double minutes = static_cast<double>(value.whole % 100) + value.fraction;
    const double degrees = static_cast<double>(value.whole / 100) + minutes / 60.0;
    if (minutes >= 60.0 || degrees > limit) return false;
    angle = hemisphere[0] == negative ? -degrees : degrees;
    return true;
}

bool ReadPosition(const Fields& fields, size_t first, NmeaSentence& sentence) {
    return ReadAngle(fields[first], fields[first + 1], 2, 'S', 'N', 90.0, sentence.latitude) &&
           ReadAngle(fields[first + 2], fields[first + 3], 3, 'W', 'E', 180.0, sentence.longitude);
}

// $--RMC,time,status,lat,N/S,lon,E/W,knots,course,ddmmyy,magnetic variation,E/W[,mode[,status]]
NmeaResult ReadRmc(const Fields& fields, size_t count, NmeaSentence& sentence) {
    if (count < 12) return NmeaResult::Broken;
    sentence.type = NmeaSentence::Type::Rmc;
    // An empty status is accepted as not valid, like 'V'; any other letter breaks the sentence.
    if (fields[2] != "A" && fields[2] != "V" && !fields[2].empty()) return NmeaResult::Broken;
    sentence.valid = fields[2] == "A";
    if (!ReadPosition(fields, 3, sentence) || !ReadOptionalNumber(fields[7], sentence.speedMs, kMetresPerSecondPerKnot) ||
        !ReadOptionalNumber(fields[8], sentence.courseDeg) || !ReadDate(fields[9], sentence.daysSince1970))
        return NmeaResult::Broken;
    if (sentence.courseDeg && *sentence.courseDeg >= 360.0) return NmeaResult::Broken;
    return NmeaResult::Read;
}

// $--GGA,time,lat,N/S,lon,E/W,quality,satellites,hdop,altitude,M,geoid separation,M,age,station
NmeaResult ReadGga(const Fields& fields, size_t count, NmeaSentence& sentence) {
    if (count < 15) return NmeaResult::Broken;
    sentence.type = NmeaSentence::Type::Gga;
    std::optional<double> quality;
    if (!ReadPosition(fields, 2, sentence) || !ReadOptionalNumber(fields[6], quality)) return NmeaResult::Broken;
    sentence.valid = quality && *quality > 0.0;
    return NmeaResult::Read;
}

}  // namespace

bool NmeaBody(std::string_view sentence, std::string_view& body) { return CheckedBody(sentence, body); }

std::string NmeaWithChecksum(std::string_view body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    // An exclusive or of bytes stays within two hex digits, so the text and its terminating zero
    // take 6 of the 8 bytes.
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + std::string(body) + tail;
}

NmeaResult ReadNmeaSentence(std::string_view line, NmeaSentence& sentence) {
    std::string_view body;
    if (!CheckedBody(line, body)) return NmeaResult::Broken;
    Fields fields;
    const size_t count = SplitFields(body, fields);
    const std::string_view address = fields[0];
    // Two characters of talker and three of type, as in "GPRMC"; the talker is not looked at.
    if (address.size() != 5) return NmeaResult::Skipped;
    const std::string_view type = address.substr(2);
    if (type != "RMC" && type != "GGA") return NmeaResult::Skipped;
    // Clears what an earlier sentence left in the caller's variable; the returns above leave it
    // untouched.
    sentence = NmeaSentence{};
    if (count < 2) return NmeaResult::Broken;
    // A receiver without a fix may leave even the time empty.
    if (fields[1].empty()) return NmeaResult::Skipped;
    if (!ReadTimeOfDay(fields[1], sentence.timeOfDayMs)) return NmeaResult::Broken;
    return type == "RMC" ? ReadRmc(fields, count, sentence) : ReadGga(fields, count, sentence);
}

bool HasValidChecksum(std::string_view line) {
    std::string_view body;
    return CheckedBody(line, body);
}

bool NmeaSplitter::Next(std::string_view& bytes, std::string& sentence) {
    while (!bytes.empty()) {
        const char c = bytes.front();
        bytes.remove_prefix(1);
        if (c == '\r' || c == '\n') {
            // The second half of CR LF and blank lines end nothing, and are not counted as
            // dropped.
            if (m_pending.empty()) continue;
            // The swap hands the caller's old text to m_pending, so it must be cleared before the
            // next byte.
            sentence.swap(m_pending);
            m_pending.clear();
            return true;
        }
        if (c == '$') {
            // m_pending is either empty or starts with '$': a new '$' discards an unfinished
            // sentence and begins again.
            DropPending();
            m_pending.push_back(c);
        } else if (m_pending.empty() || c < ' ' || c > '~' || m_pending.size() == kLongestSentence) {
            // Both the held part and the byte itself count: a byte after 120 held ones drops 121.
            // What follows is then dropped up to the next '$' or line end.
            DropPending();
            ++m_droppedBytes;
        } else {
            m_pending.push_back(c);
        }
    }
    return false;
}

void NmeaSplitter::DropPending() {
    m_droppedBytes += m_pending.size();
    m_pending.clear();
}

// Before any date, days count from the PC's date, else from 1970-01-01.
int64_t GpsFixReader::DayStartOf(const NmeaSentence& sentence) const {
    if (sentence.daysSince1970) return int64_t{*sentence.daysSince1970} * kDayMs;
    if (m_lastTimeOfDayMs < 0 && m_pcUtcMs) {
        const int64_t pcUtcMs = m_pcUtcMs();
        // With the PC at 00:00:10 and a sentence of 23:59:58, the difference lies 12 seconds into
        // the day before, so the fix gets that day and not the PC's.
        return (pcUtcMs - sentence.timeOfDayMs + kDayMs / 2) / kDayMs * kDayMs;  // the nearest day
    }
    // Only a jump back of more than half a day is midnight: 23:59:59 to 00:00:00 moves on a day,
    // while a small step back stays in the same one.
    if (m_lastTimeOfDayMs >= 0 && sentence.timeOfDayMs + kDayMs / 2 < m_lastTimeOfDayMs)
        return m_dayStartMs + kDayMs;  // past midnight, before an RMC says so
    return m_dayStartMs;
}

int64_t GpsFixReader::UtcOf(const NmeaSentence& sentence) {
    // Has to run before the members below are overwritten, since it compares with the sentence
    // before.
    const int64_t dayStartMs = DayStartOf(sentence);
    const bool leapSecondBefore = m_lastTimeOfDayMs >= kDayMs;
    // 23:59:60 and the next 00:00:00 would otherwise get the same milliseconds. The second is
    // added once, as the last time of day is then small again.
    if (leapSecondBefore && dayStartMs > m_dayStartMs) m_leapSecondsMs += 1000;
    m_dated = m_dated || sentence.daysSince1970 || (m_lastTimeOfDayMs < 0 && m_pcUtcMs);
    m_dayStartMs = dayStartMs;
    m_lastTimeOfDayMs = sentence.timeOfDayMs;
    return m_dayStartMs + m_leapSecondsMs + sentence.timeOfDayMs;
}

void GpsFixReader::Add(std::string_view line, std::vector<GpsFix>& fixes) {
    NmeaSentence sentence;
    switch (ReadNmeaSentence(line, sentence)) {
    case NmeaResult::Skipped:
        ++m_counts.skipped;
        return;
    case NmeaResult::Broken:
        ++m_counts.broken;
        return;
    case NmeaResult::Read:
        ++m_counts.read;
        break;
    }
    // Must be taken before UtcOf, which replaces m_lastTimeOfDayMs with this sentence's time.
    const bool sameTime = m_hasOpen && sentence.timeOfDayMs == m_lastTimeOfDayMs;
    const int64_t utcMs = UtcOf(sentence);
    if (!sameTime) {
        // Learns which type closes an epoch. With GGA alone, the first fix waits for the second
        // GGA, which then completes both fixes in one call; from there each GGA completes its own
        // at once.
        if (m_hasOpen) m_epochEndType = m_lastType;
        Finish(fixes);
        Open(sentence, utcMs);
    } else if (!m_openEmitted) {
        m_open.utcMs = utcMs;  // RMC's date may have come with it
        Merge(sentence);
    }
    m_lastType = sentence.type;
    if (!m_openEmitted && (sentence.type == NmeaSentence::Type::Rmc || sentence.type == m_epochEndType))
        Emit(fixes);
}

void GpsFixReader::Finish(std::vector<GpsFix>& fixes) {
    if (m_hasOpen && !m_openEmitted) Emit(fixes);
}

void GpsFixReader::Emit(std::vector<GpsFix>& fixes) {
    if (m_open.HasPosition()) {
        // Motion is worked out before the history shifts, so that m_placedBefore still holds only
        // earlier fixes. A fix without a position goes out too, but never enters the history.
        if (!m_open.speedMs && !m_open.courseDeg) AddMotionFromPositions();
        m_placedBefore[1] = m_placedBefore[0];
        m_placedBefore[0] = m_open;
    }
    fixes.push_back(m_open);
    m_openEmitted = true;
}

// GGA has no speed and course: the velocity at the fix of the parabola
// through it and the two fixes with a position before it (of the straight
// from the one before when there is only one), in one stretch of the drive.
void GpsFixReader::AddMotionFromPositions() {
    // No earlier fix, one not earlier in time, or one too long ago gives false, which also keeps b
    // and a below from being zero.
    const auto near = [this](const std::optional<GpsFix>& before) {
        const int64_t span = before ? m_open.utcMs - before->utcMs : 0;
        return span > 0 && span <= kLongestFixGapSeconds * 1000.0;
    };
    if (!near(m_placedBefore[0])) return;
    const LocalProjection projection({*m_open.latitude, *m_open.longitude});
    const auto place = [&projection](const GpsFix& fix) { return projection.ToLocal({*fix.latitude, *fix.longitude}); };
    const auto seconds = [this](const GpsFix& fix) { return static_cast<double>(fix.utcMs - m_open.utcMs) / 1000.0; };
    // Times are in seconds relative to the open fix, so negative, and the open fix is the origin.
    // A place 10 south one second ago gives (1 / -1) * -10 = 10 to the north.
    const double b = seconds(*m_placedBefore[0]);
    const Vec2 d1 = place(*m_placedBefore[0]);
    Vec2 velocity = (1.0 / b) * d1;
    if (near(m_placedBefore[1]) && m_placedBefore[1]->utcMs < m_placedBefore[0]->utcMs) {
        const double a = seconds(*m_placedBefore[1]);
        const Vec2 d0 = place(*m_placedBefore[1]);
        // With a = -2, b = -1 and northward places -16 and -9, this gives (-16 + 36) / 2 = 10,
        // where the straight gives 9. The strict order of the two times keeps b - a above zero.
        velocity = (1.0 / (a * b * (b - a))) * (b * b * d0 - a * a * d1);
    }
    constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
    // x before y measures the angle clockwise from north: (10, 0) gives 90. The left half comes
    // out negative and is brought into 0 to 360 below, -90 becoming 270.
    const double course = std::atan2(velocity.x, velocity.y) * kDegreesPerRadian;
    m_open.speedMs = Length(velocity);
    m_open.courseDeg = std::fmod(course + 360.0, 360.0);
}

void GpsFixReader::Open(const NmeaSentence& sentence, int64_t utcMs) {
    m_open = GpsFix{};
    m_open.utcMs = utcMs;
    m_hasOpen = true;
    m_openEmitted = false;
    Merge(sentence);
}

// RMC's status decides validity when it has come; the first sentence that
// knows a value gives it.
void GpsFixReader::Merge(const NmeaSentence& sentence) {
    // Refreshed with each sentence, as an RMC may bring the date after a GGA has opened the fix.
    m_open.dated = m_dated;
    // An RMC overrules a GGA before it, even to not valid; a GGA can only add validity.
    m_open.valid = sentence.type == NmeaSentence::Type::Rmc ? sentence.valid : m_open.valid || sentence.valid;
    if (!m_open.latitude) m_open.latitude = sentence.latitude;
    if (!m_open.longitude) m_open.longitude = sentence.longitude;
    if (!m_open.speedMs) m_open.speedMs = sentence.speedMs;
    if (!m_open.courseDeg) m_open.courseDeg = sentence.courseDeg;
}

}  // namespace lapwatch
