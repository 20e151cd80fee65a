/*
 * Turns the events of a session into lines of text and back, and keeps the journal file in step
 * with them. Writing and reading share one table of event names and one of fields, and both rely
 * on the same fixed word order, so a change to either side must be matched on the other.
 * JournalFile holds the whole text in memory besides the file: Create starts it, Append extends
 * it, and after End further lines are ignored until the next Create.
 */
#include "journal/SessionJournal.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "base/Durations.h"
#include "base/Format.h"

namespace lapwatch {

const char kJournalFileName[] = "stopwatch.session";
const char kJournalNotWrittenWarning[] =
    "Messung l\xE4uft ohne Absturzschutz: \"stopwatch.session\" kann nicht geschrieben werden!";

// The number first shows at 2: generation 1 gives "stopwatch.session.old", generation 2
// "stopwatch.session.old2".
std::string SetAsideName(int generation) {
    return std::string(kJournalFileName) + ".old" + (generation > 1 ? std::to_string(generation) : "");
}

namespace {


constexpr char kFirstLine[] = "lapwatch-journal 1";

// Used in both directions, so these words are part of the file format. An event without an entry
// would be written with an empty name, and reading refuses such a line.
constexpr struct {
    JournalEvent event;
    const char* name;
} kEventNames[] = {
    {JournalEvent::Press, "press"},
    {JournalEvent::Correction, "correct"},
    {JournalEvent::Pause, "pause"},
    {JournalEvent::Release, "release"},
    {JournalEvent::HourRestart, "hour"},
    {JournalEvent::Options, "options"},
    {JournalEvent::End, "end"},
    {JournalEvent::WaitingTime, "waiting"},
    {JournalEvent::Crossing, "crossing"},
    {JournalEvent::PassedCrossing, "passed"},
    {JournalEvent::Line, "line"},
};

const char* NameOf(JournalEvent event) {
    for (const auto& known : kEventNames)
        if (known.event == event) return known.name;
    return "";
}

bool EventNamed(const std::string& name, JournalEvent& event) {
    for (const auto& known : kEventNames) {
        if (name != known.name) continue;
        event = known.event;
        return true;
    }
    return false;
}

// A whole decimal number and nothing else: the journal is written by us, so
// anything looser is damage.
bool ParseNumber(const std::string& text, int64_t& value) {
    // The sign is not counted as a digit, so "-" alone has none and is refused. At most 18 digits
    // always fit into an int64_t, which keeps strtoll from overflowing.
    const size_t digits = text.size() - (!text.empty() && text[0] == '-');
    // The first search lets a minus through at any place; the second, from index 1, refuses "1-2".
    if (digits == 0 || digits > 18 || text.find_first_not_of("-0123456789", 0) != std::string::npos ||
        text.find('-', 1) != std::string::npos)
        return false;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

bool ParseInt(const std::string& text, int min, int max, int& value) {
    int64_t wide = 0;
    // The range is checked on the 64-bit value, before the cast could cut it down to one that
    // seems to fit.
    if (!ParseNumber(text, wide) || wide < min || wide > max) return false;
    value = static_cast<int>(wide);
    return true;
}

// "key=value" with the key expected at this place.
bool ValueOf(const std::string& word, const char* key, std::string& value) {
    // The "=" belongs to the comparison: without it "keylocktime=5" would pass for the key
    // "keylock".
    const std::string prefix = std::string(key) + "=";
    if (word.compare(0, prefix.size(), prefix) != 0) return false;
    value = word.substr(prefix.size());
    return true;
}

bool ParseKeyedNumber(std::istringstream& words, const char* key, int64_t& value) {
    std::string word, text;
    return words >> word && ValueOf(word, key, text) && ParseNumber(text, value);
}

bool ParseWaitingTime(std::istringstream& words, JournalRecord& record) {
    std::string word, text;
    // Exactly "mm:ss" with two digits each, as FormatJournalRecord pads it: "wait=09:30" is read,
    // "wait=9:30" is not.
    if (!(words >> word) || !ValueOf(word, "wait", text) || text.size() != 5 || text[2] != ':') return false;
    return ParseInt(text.substr(0, 2), 0, 99, record.waitMinutes) &&
           ParseInt(text.substr(3, 2), 0, 59, record.waitSeconds);
}

// Degrees as they round-trip, so that a resumed session times crossings as the
// session before did.
constexpr char kLineKey[] = "line";

std::string LineWord(const TimingLineEnds& line) {
    // Seventeen significant digits are enough to get the identical double back. The leading space
    // separates the word from the record's last field.
    return Format(" %s=%.17g,%.17g,%.17g,%.17g", kLineKey, line.end1.latitude, line.end1.longitude,
                  line.end2.latitude, line.end2.longitude);
}

bool ParseDegrees(const std::string& text, double min, double max, double& value) {
    // strtod alone would also take "nan", "inf", hexadecimal numbers and leading spaces.
    if (text.empty() || text.find_first_not_of("-+.0123456789e") != std::string::npos) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Text such as "1.2.3" passes the character check, but strtod stops at the second point, so
    // the end is not reached.
    return *end == '\0' && value >= min && value <= max;
}

bool ParseLine(std::istringstream& words, TimingLineEnds& line) {
    std::string word, text;
    if (!(words >> word) || !ValueOf(word, kLineKey, text)) return false;
    std::string parts[4];
    std::istringstream values(text);
    for (std::string& part : parts)
        if (!std::getline(values, part, ',')) return false;
    std::string rest;
    // Another read after the four parts must fail: a fifth value makes the line invalid.
    return !std::getline(values, rest) && ParseDegrees(parts[0], -90, 90, line.end1.latitude) &&
           ParseDegrees(parts[1], -180, 180, line.end1.longitude) && ParseDegrees(parts[2], -90, 90, line.end2.latitude) &&
           ParseDegrees(parts[3], -180, 180, line.end2.longitude) && IsLineLengthPossible(line);
}

bool ParseRecord(const std::string& line, JournalRecord& record) {
    std::istringstream words(line);
    std::string name;
    if (!(words >> name) || !EventNamed(name, record.event)) return false;
    if (!ParseKeyedNumber(words, "utc", record.utcMs) || !ParseKeyedNumber(words, "clock", record.clockMs) ||
        !ParseKeyedNumber(words, "lap", record.lapMs) || !ParseWaitingTime(words, record))
        return false;
    // Fields are matched by position as well as name, so a missing or swapped field refuses the
    // record.
    for (size_t i = 0; i < kJournalFieldCount; ++i) {
        const JournalField& field = kJournalFields[i];
        std::string word, text;
        if (!(words >> word) || !ValueOf(word, field.name, text) ||
            !ParseInt(text, field.min, field.max, record.fields[i]))
            return false;
    }
    // Only a Line event may carry this word; after any other event it is left over and refused by
    // the check below.
    if (record.event == JournalEvent::Line && !ParseLine(words, record.line.emplace())) return false;
    std::string rest;
    return !(words >> rest);
}

bool ParseSessionLine(const std::string& line, JournalSession& session) {
    LocalDateTime& local = session.firstPress;
    char start[32] = {};
    int consumed = 0;
    // %n is not counted in the result, hence 6. Comparing its position with the length refuses
    // trailing text, and also a last word longer than the 31 characters that fit into the buffer.
    if (std::sscanf(line.c_str(), "session %2d.%2d.%4d %2d:%2d %31s%n", &local.day, &local.month, &local.year,
                    &local.hour, &local.minute, start, &consumed) != 6 ||
        static_cast<size_t>(consumed) != line.size())
        return false;
    std::string value;
    return ValueOf(start, "start", value) && ParseNumber(value, session.sessionStartMs);
}

// "a\nb\n" gives two whole lines; "a\nb" gives the same two with the last one marked as cut. Empty
// text gives none.
std::vector<std::string> SplitLines(const std::string& text, bool& lastLineCut) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lastLineCut = start < text.size();
    if (lastLineCut) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

// The position here is the index into JournalRecord::fields and the order of the words in the
// file. The limits are applied on reading only.
constexpr JournalField kJournalFields[kJournalFieldCount] = {
    {"logging", 0, 1},
    {"logopen", 0, 1},
    {"sound", 0, 1},
    {"keylock", 0, 1},
    {"keylocktime", 0, kDayMs},
    {"keylockbuffer", 0, kDayMs},
    {"keylockpit", 0, kDayMs},
    {"countdown", 0, 1},
    {"secondsbar", 0, 1},
    {"hundredth", 0, 1},
    {"nextbeep", 0, 10},
    {"precise", 0, 1},
};
// With fewer entries than the count, the last name would be null; this stops the build instead.
static_assert(kJournalFields[kJournalFieldCount - 1].name != nullptr, "every journal field is named");
// Ties the index constant to its entry, so that reordering the table cannot silently shift it.
static_assert(std::string_view(kJournalFields[kJournalFieldLogging].name) == "logging");

std::string FormatJournalHeader(const LocalDateTime& firstPress, int64_t sessionStartMs) {
    return Format("%s\nsession %02d.%02d.%04d %02d:%02d start=%lld\n", kFirstLine, firstPress.day, firstPress.month,
                  firstPress.year, firstPress.hour, firstPress.minute, static_cast<long long>(sessionStartMs));
}

std::string FormatJournalRecord(const JournalRecord& record) {
    std::string line = Format("%s utc=%lld clock=%lld lap=%lld wait=%02d:%02d", NameOf(record.event),
                              static_cast<long long>(record.utcMs), static_cast<long long>(record.clockMs),
                              static_cast<long long>(record.lapMs), record.waitMinutes, record.waitSeconds);
    for (size_t i = 0; i < kJournalFieldCount; ++i)
        line += Format(" %s=%d", kJournalFields[i].name, record.fields[i]);
    if (record.line) line += LineWord(*record.line);
    return line + "\n";
}

// A header without records is a valid journal. On false the session may already be partly filled
// and must not be used.
bool ParseJournal(const std::string& text, JournalSession& session) {
    bool lastLineCut = false;
    const std::vector<std::string> lines = SplitLines(text, lastLineCut);
    if (lines.size() < 2 || lines[0] != kFirstLine || !ParseSessionLine(lines[1], session)) return false;
    session.records.clear();
    session.lastRecordCut = false;
    for (size_t i = 2; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        JournalRecord record;
        // A last line without its line end is dropped even if it parses: a coordinate cut from
        // 6.94791234567 to 6.947 would still look whole.
        if ((last && lastLineCut) || !ParseRecord(lines[i], record)) {
            // Damage further up refuses the whole journal, since the later events build on the
            // lost one.
            if (!last) return false;
            session.lastRecordCut = true;
            break;
        }
        session.records.push_back(record);
    }
    return true;
}

// A journal that misses an event would rebuild a wrong session, so one that
// cannot be written whole is removed until a later event can write it.
void JournalFile::Create(const std::string& lines) {
    // Kept before the write, so that a later Append can still bring these lines to the file if it
    // fails.
    m_lines = lines;
    m_file.Rewrite(m_lines);
}

void JournalFile::Append(const std::string& line) {
    if (m_lines.empty()) return;
    m_lines += line;
    // Adding a single line is enough only while the file holds all earlier ones. Otherwise, or
    // when this write fails, the whole text is written again below.
    if (IsUpToDate()) {
        m_file.Add(line);
        if (m_file.Write()) return;
    }
    m_file.Rewrite(m_lines);
}

void JournalFile::End(const std::string& endLine) {
    if (m_lines.empty()) return;
    Append(endLine);
    m_file.Discard();
    // Empty text is what marks that no session is journaled; Append and End then return at once.
    m_lines.clear();
}

void JournalFile::FailedLate() {
    // The whole text goes out again, not just the latest line, because the loss concerns lines
    // already counted as written.
    if (m_file.FailLate()) m_file.Rewrite(m_lines);
}

}  // namespace lapwatch
