#include "report/LogReader.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <string_view>

#include "base/Cp1252.h"
#include "trial/LogFormat.h"

namespace lapwatch {
namespace {

// Longer than any line the program writes by far; the rest of a longer line
// is read past, not kept.
constexpr size_t kLongestLine = 4096;

// The file in chunks, so that a log of any size, or one without a line end,
// takes no more memory than a chunk and a line.
class LineReader {
public:
    explicit LineReader(std::istream& in) : m_in(in) {}

    bool Next(std::string& line) {
        line.clear();
        bool any = false;
        for (;;) {
            if (m_at == m_filled && !Fill()) return any;
            any = true;
            const char* begin = m_buffer + m_at;
            const void* found = std::memchr(begin, '\n', m_filled - m_at);
            const size_t length = found ? static_cast<const char*>(found) - begin : m_filled - m_at;
            line.append(begin, std::min(length, kLongestLine - std::min(line.size(), kLongestLine)));
            m_at += length;
            if (found) {
                ++m_at;
                return true;
            }
        }
    }

private:
    bool Fill() {
        m_in.read(m_buffer, sizeof m_buffer);
        m_filled = static_cast<size_t>(m_in.gcount());
        m_at = 0;
        return m_filled > 0;
    }

    std::istream& m_in;
    char m_buffer[1 << 16];
    size_t m_filled = 0;
    size_t m_at = 0;
};

// The code point of a UTF-8 sequence at text[at], advancing at; 0 for a byte
// that starts no valid sequence.
char32_t NextUtf8(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    at += length;
    return cp;
}

// A line saved by an editor as UTF-8 among the program's Windows-1252 lines:
// only a line that is valid UTF-8 and not plain ASCII is taken as such.
void ToCp1252(std::string& line) {
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return;
    for (size_t at = 0; at < line.size();)
        if (NextUtf8(line, at) == 0) return;
    std::wstring wide;
    for (size_t at = 0; at < line.size();) {
        const char32_t cp = NextUtf8(line, at);
        wide.push_back(cp > 0xFFFF ? L'?' : static_cast<wchar_t>(cp));
    }
    line = WideToCp1252(wide);
}

// Wide enough for anything the program writes (a deviation of an hour, the
// penalty total of six such laps), narrow enough that no value overflows.
constexpr size_t kWholeDigits = 7;
constexpr size_t kMinuteDigits = 5;
constexpr size_t kDateDigits = 4;

// Reads a line of the log's fixed formats from left to right.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool Literal(std::string_view literal) {
        if (m_text.substr(m_at, literal.size()) != literal) return false;
        m_at += literal.size();
        return true;
    }
    bool Blanks() {
        const size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] == ' ') ++m_at;
        return m_at > start;
    }
    // From least to most digits; no more are read, so a longer number leaves a
    // digit that the next part of the line does not accept.
    bool Number(int& value, size_t least, size_t most) {
        const size_t start = m_at;
        value = 0;
        while (m_at < m_text.size() && m_at - start < most && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            value = value * 10 + (m_text[m_at++] - '0');
        return m_at - start >= least;
    }
    bool Digits(int& value, size_t count) { return Number(value, count, count); }
    // The header prints an unknown hour and minute as -1.
    bool SignedNumber(int& value) {
        const bool negative = Literal("-");
        if (!Number(value, 1, 2)) return false;
        if (negative) value = -value;
        return true;
    }
    // A whole and a fraction of the given number of digits, in units of the fraction.
    bool Decimal(int& value, size_t fractionDigits) {
        int whole = 0;
        int fraction = 0;
        if (!Number(whole, 1, kWholeDigits) || !Literal(".") || !Digits(fraction, fractionDigits)) return false;
        value = whole * (fractionDigits == 1 ? 10 : 100) + fraction;
        return true;
    }
    bool End() const { return m_at == m_text.size(); }
    std::string_view Rest() const { return m_text.substr(m_at); }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

std::optional<LocalDateTime> HeaderOf(std::string_view line) {
    Scanner scan(line);
    LocalDateTime start;
    const bool ok = scan.Literal(kLogHeaderFrame) && scan.Blanks() && scan.Literal(kLogHeaderTitle) && scan.Blanks() &&
                    scan.Number(start.day, 1, kDateDigits) && scan.Literal(".") &&
                    scan.Number(start.month, 1, kDateDigits) && scan.Literal(".") &&
                    scan.Number(start.year, 1, kDateDigits) && scan.Blanks() && scan.Literal(",") && scan.Blanks() &&
                    scan.SignedNumber(start.hour) && scan.Literal(":") && scan.SignedNumber(start.minute) &&
                    scan.Blanks() && scan.Literal(kLogHeaderClock) && scan.Blanks() && scan.Literal(kLogHeaderFrame) &&
                    scan.End();
    if (!ok) return std::nullopt;
    return start;
}

std::string_view Trimmed(std::string_view label) { return label.substr(0, label.find_last_not_of(' ') + 1); }

bool SegmentTime(Scanner& scan, int& hundredths) {
    int minutes = 0;
    int seconds = 0;
    int fraction = 0;
    if (!scan.Number(minutes, 1, kMinuteDigits) || !scan.Literal(":") || !scan.Digits(seconds, 2) ||
        !scan.Literal(".") || !scan.Digits(fraction, 2) || seconds > 59)
        return false;
    hundredths = (minutes * 60 + seconds) * 100 + fraction;
    return true;
}

// "(Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)"
bool Evaluation(Scanner& scan, LoggedSegment& segment) {
    if (!(scan.Blanks() && scan.Literal(kLogPenaltyOpen) && scan.Blanks() && scan.Decimal(segment.penaltyTenths, 1) &&
          scan.Blanks() && scan.Literal(kLogPoints) && scan.Literal(kLogClose) && scan.Blanks() &&
          scan.Literal(kLogDeviationOpen) && scan.Blanks()))
        return false;
    const int sign = scan.Literal("+") ? 1 : scan.Literal("-") ? -1 : scan.Literal("=") ? 0 : 2;
    int magnitude = 0;
    if (sign == 2 || !scan.Decimal(magnitude, 2) || (sign == 0 && magnitude != 0)) return false;
    segment.deviation = sign * magnitude;
    return scan.Blanks() && scan.Literal(kLogSeconds) && scan.Literal(kLogClose);
}

// What may follow a segment line's fixed part: its source's mark.
bool LineEnd(Scanner& scan, LoggedSegment& segment) {
    segment.byPress = scan.Literal(kPressLogMark);
    return scan.End();
}

struct SegmentLine {
    int number;
    LoggedSegment segment;
};

std::optional<SegmentLine> SegmentLineOf(std::string_view line) {
    for (int number = 1; number <= kSegmentCount; ++number) {
        Scanner scan(line);
        SegmentLine found{number, {}};
        if (!scan.Literal(Trimmed(SegmentNo(number).logLabel)) || !scan.Blanks() ||
            !SegmentTime(scan, found.segment.hundredths))
            continue;
        const bool complete =
            (SegmentNo(number).kind != SegmentKind::Confirmation || Evaluation(scan, found.segment)) &&
            LineEnd(scan, found.segment);
        return complete ? std::optional<SegmentLine>(found) : std::nullopt;
    }
    return std::nullopt;
}

// One blank between a summary's value and its unit, as WithUnit writes it.
bool Unit(Scanner& scan, std::string_view unit) { return scan.Literal(" ") && scan.Literal(unit); }

bool IsAverage(Scanner& scan) {
    int tenths = 0;
    return scan.Literal(kNoAverageText) ||
           ((scan.Literal(kImplausibleAverageText) || scan.Decimal(tenths, 1)) && Unit(scan, kLogSpeed));
}

bool IsPenaltyTotal(Scanner& scan) {
    int tenths = 0;
    return scan.Decimal(tenths, 1) && Unit(scan, kLogPoints);
}

bool IsDeviationTotal(Scanner& scan) {
    int hundredths = 0;
    return scan.Decimal(hundredths, 2) && Unit(scan, kLogSeconds);
}

bool IsSessionTime(Scanner& scan) {
    int part = 0;
    return scan.Number(part, 1, kWholeDigits) && scan.Literal("h:") && scan.Digits(part, 2) &&
           scan.Literal("m:") && scan.Digits(part, 2) && scan.Literal("s");
}

struct SummaryLineFormat {
    SummaryField field;
    bool (*isValue)(Scanner&);
};

const SummaryLineFormat kSummaryLines[] = {
    {SummaryField::PenaltyTotal, IsPenaltyTotal},   {SummaryField::DeviationTotal, IsDeviationTotal},
    {SummaryField::SessionTime, IsSessionTime},     {SummaryField::TimedAverage, IsAverage},
    {SummaryField::RoamingAverage, IsAverage},
};

struct SummaryLine {
    SummaryField field;
    std::string value;
};

std::optional<SummaryLine> SummaryLineOf(std::string_view line) {
    for (const SummaryLineFormat& format : kSummaryLines) {
        Scanner scan(line);
        if (!scan.Literal(SummaryLabel(format.field)) || !scan.Blanks()) continue;
        const std::string_view value = scan.Rest();
        if (!format.isValue(scan) || !scan.End()) return std::nullopt;
        return SummaryLine{format.field, std::string(value)};
    }
    return std::nullopt;
}

int PenaltyTenthsOf(const std::string& total) {
    Scanner scan(total);
    int tenths = 0;
    scan.Decimal(tenths, 1);
    return tenths;
}

std::string_view WithoutLineEnd(std::string_view line) {
    const size_t end = line.find_last_not_of(" \t\r");
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

// Takes the file line by line; a session is open from its header to its end
// line, to the next header, or to the end of the file.
class LogParser {
public:
    void Take(std::string& text) {
        ++m_lineNumber;
        if (m_lineNumber == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        ToCp1252(text);
        const std::string_view line = WithoutLineEnd(text);
        if (line.empty()) return;
        if (!Understood(line)) Skip(line);
    }

    SessionLog Finish() { return std::move(m_log); }

private:
    bool Understood(std::string_view line) {
        if (const auto start = HeaderOf(line)) {
            if (m_open) m_open->end = SessionEnd::Abandoned;
            m_log.sessions.push_back(LoggedSession{m_lineNumber, *start, {}, {}, std::nullopt, SessionEnd::CutOff});
            m_open = &m_log.sessions.back();
            return true;
        }
        if (!m_open) return false;
        if (line == kLogEndLine) {
            m_open->end = SessionEnd::Complete;
            m_open = nullptr;
            return true;
        }
        if (const auto found = SegmentLineOf(line)) {
            TakeSegment(*found);
            return true;
        }
        if (const auto found = SummaryLineOf(line)) {
            if (found->field == SummaryField::PenaltyTotal) m_open->penaltyTotalTenths = PenaltyTenthsOf(found->value);
            m_open->summary[static_cast<size_t>(found->field)] = found->value;
            return true;
        }
        return false;
    }

    // A segment closed again after a correction: the later line counts.
    void TakeSegment(SegmentLine found) {
        std::optional<LoggedSegment>& slot = m_open->segments[found.number - 1];
        if (slot) {
            found.segment.replaced = std::move(slot->replaced);
            found.segment.replaced.push_back(slot->hundredths);
        }
        slot = std::move(found.segment);
    }

    void Skip(std::string_view line) {
        ++m_log.unreadLineCount;
        if (m_log.unreadSamples.size() < kUnreadSampleCount)
            m_log.unreadSamples.push_back({m_lineNumber, std::string(line.substr(0, kUnreadSampleLength))});
    }

    SessionLog m_log;
    LoggedSession* m_open = nullptr;
    long m_lineNumber = 0;
};

}  // namespace

int LoggedSession::LastSegment() const {
    for (int number = kSegmentCount; number >= 1; --number)
        if (Segment(number)) return number;
    return 0;
}

bool LoggedSession::HasKnownStart() const {
    return start.month >= 1 && start.month <= 12 && start.day >= 1 && start.day <= 31 && start.hour >= 0 &&
           start.hour <= 23 && start.minute >= 0 && start.minute <= 59;
}

SessionLog ReadSessionLog(std::istream& in) {
    LineReader lines(in);
    LogParser parser;
    std::string line;
    while (lines.Next(line)) parser.Take(line);
    return parser.Finish();
}

}  // namespace lapwatch
