#include "journal/PrognoseTrace.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "base/Format.h"
#include "trial/Segments.h"
#include "journal/SessionJournal.h"
#include "prognose/Prognose.h"

namespace lapwatch {

const char kTraceFileName[] = "stopwatch.session.trace";
const char kTraceNotWrittenWarning[] =
    "Prognose ohne Absturzschutz: \"stopwatch.session.trace\" kann nicht geschrieben werden!";

std::string TraceNameBeside(const std::string& journalName) { return journalName + ".trace"; }

namespace {

// Two set-time laps at 25 Hz take a few megabytes; far more is no trace of ours.
constexpr size_t kMaxTraceBytes = size_t{64} << 20;
// Written through at least so often, in the fixes' time.
constexpr int64_t kWriteEveryMs = 1000;

std::string HeaderOf(int64_t sessionUtcMs) {
    return Format("lapwatch-trace 1 session=%lld\n", static_cast<long long>(sessionUtcMs));
}

// Every digit a double has, so the trace read back is the trace written.
std::string NumberText(const std::optional<double>& value) { return value ? Format("%.17g", *value) : "-"; }

std::string LapLine(int segment, double startUtcMs) { return Format("lap %d %.17g\n", segment, startUtcMs); }

std::string FixLine(const GpsFix& fix) {
    return Format("fix %lld %s %s %s %s\n", static_cast<long long>(fix.utcMs), NumberText(fix.latitude).c_str(),
                  NumberText(fix.longitude).c_str(), NumberText(fix.speedMs).c_str(),
                  NumberText(fix.courseDeg).c_str());
}

// What the file can hold: a fix's and a lap's times lie within this of 1970
// (far beyond any trial, and whole milliseconds in a double), a fix's speed is
// a car's, and a fix's time lies after its lap's start (less the time a fix
// takes to arrive: a press starts a lap between a fix and its arrival).
constexpr double kLatestUtcMs = 1e13;
constexpr double kFastestMetresPerSecond = 1000.0;
constexpr double kFixBeforeLapStartMs = kLongestFixGapSeconds * 1000.0;

bool ReadNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // The whole word: a NUL byte inside it would end the C string early.
    return end == word.c_str() + word.size() && std::isfinite(value);
}

bool ReadWithin(const std::string& word, double min, double max, double& value) {
    return ReadNumber(word, value) && value >= min && value <= max;
}

// A whole number as written: digits, a minus sign perhaps, no exponent or fraction.
bool ReadWhole(const std::string& word, int64_t max, int64_t& value) {
    const size_t digitsFrom = !word.empty() && word[0] == '-' ? 1 : 0;
    if (word.size() == digitsFrom || word.size() > 15 || word.find_first_not_of("0123456789", digitsFrom) != std::string::npos)
        return false;
    value = std::strtoll(word.c_str(), nullptr, 10);
    return value >= -max && value <= max;
}

bool ReadOptional(const std::string& word, double min, double max, std::optional<double>& value) {
    if (word == "-") return true;
    double number = 0.0;
    if (!ReadWithin(word, min, max, number)) return false;
    value = number;
    return true;
}

struct TraceLine {
    bool lap = false;
    int segment = 0;
    double startUtcMs = 0.0;
    GpsFix fix;
};

bool ParseLap(const std::string& a, const std::string& b, TraceLine& parsed) {
    int64_t segment = 0;
    parsed.lap = true;
    if (!ReadWhole(a, kSegmentCount, segment) || segment < 0) return false;
    parsed.segment = static_cast<int>(segment);
    return ReadWithin(b, -kLatestUtcMs, kLatestUtcMs, parsed.startUtcMs);
}

bool ParseFix(const std::string (&words)[5], GpsFix& fix) {
    int64_t utcMs = 0;
    if (!ReadWhole(words[0], static_cast<int64_t>(kLatestUtcMs), utcMs) ||
        !ReadOptional(words[1], -90.0, 90.0, fix.latitude) || !ReadOptional(words[2], -180.0, 180.0, fix.longitude) ||
        !ReadOptional(words[3], 0.0, kFastestMetresPerSecond, fix.speedMs) ||
        !ReadOptional(words[4], 0.0, 360.0, fix.courseDeg) || !fix.latitude || !fix.longitude ||
        (fix.courseDeg && *fix.courseDeg == 360.0))
        return false;
    fix.utcMs = utcMs;
    fix.valid = true;
    fix.dated = true;
    return true;
}

bool ParseLine(const std::string& line, TraceLine& parsed) {
    std::istringstream words(line);
    std::string kind, rest;
    std::string fields[5];
    if (!(words >> kind >> fields[0] >> fields[1])) return false;
    if (kind == "lap") return ParseLap(fields[0], fields[1], parsed) && !(words >> rest);
    return kind == "fix" && words >> fields[2] >> fields[3] >> fields[4] && !(words >> rest) &&
           ParseFix(fields, parsed.fix);
}

// Times as the session wrote them: a lap on from the one before starts no
// earlier (a correction takes the stopwatch back to an earlier start), fixes
// never go back, and a fix lies after its lap's start, but for the fix before
// the next lap's line, which may be older.
class TraceOrder {
public:
    bool Follows(const TraceLine& line) {
        if (line.lap) {
            if (m_lap && line.segment >= m_lap->segment && line.startUtcMs < m_lap->startUtcMs) return false;
            m_lap = line;
            m_fixToJudge.reset();
            return true;
        }
        const double utcMs = static_cast<double>(line.fix.utcMs);
        if (!m_lap || (m_lastFixMs && utcMs < *m_lastFixMs) || (m_fixToJudge && !IsInLap(*m_fixToJudge))) return false;
        m_lastFixMs = m_fixToJudge = utcMs;
        return true;
    }

private:
    bool IsInLap(double utcMs) const { return utcMs >= m_lap->startUtcMs - kFixBeforeLapStartMs; }

    std::optional<TraceLine> m_lap;
    std::optional<double> m_lastFixMs;
    std::optional<double> m_fixToJudge;  // judged by the line after it
};

// The lines of the session's file, without a last one that the crash cut off
// or left unreadable; nothing when any other is broken.
std::optional<std::vector<TraceLine>> ParseTrace(const std::string& text, int64_t sessionUtcMs) {
    const std::string header = HeaderOf(sessionUtcMs);
    if (text.compare(0, header.size(), header) != 0) return std::nullopt;
    std::vector<TraceLine> lines;
    TraceOrder order;
    for (size_t start = header.size(); start < text.size();) {
        const size_t end = text.find('\n', start);
        TraceLine line;
        const bool last = end == std::string::npos || end + 1 == text.size();
        if (end == std::string::npos || !ParseLine(text.substr(start, end - start), line) || !order.Follows(line)) {
            if (last) break;
            return std::nullopt;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

void PrognoseTraceFile::Create(int64_t sessionUtcMs) {
    Close();
    m_recording = false;
    m_lastFix.reset();
    m_lastFixWritten = false;
    if (!m_file.Open(RecordOpening::Afresh)) return Fail();
    m_file.Add(HeaderOf(sessionUtcMs));
    Write(true);
}

// A set-time lap's trace begins with the fix before the line. Written twice,
// an old fix would read as a fix outside its lap.
void PrognoseTraceFile::LapStarted(int segment, double startUtcMs) {
    m_recording = IsSetLap(segment);
    if (!m_file.IsOpen()) return;
    if (m_recording && m_lastFix && !m_lastFixWritten) {
        m_file.Add(FixLine(*m_lastFix));
        m_lastFixWritten = true;
    }
    m_file.Add(LapLine(segment, startUtcMs));
    Write(true);
}

void PrognoseTraceFile::Add(const GpsFix& fix) {
    if (!fix.HasPosition()) return;
    m_lastFix = fix;
    m_lastFixWritten = m_file.IsOpen() && m_recording;
    if (!m_lastFixWritten) return;
    m_file.Add(FixLine(fix));
    Write(fix.utcMs - m_lastWriteUtcMs >= kWriteEveryMs);
    if (!m_file.HasPending()) m_lastWriteUtcMs = fix.utcMs;
}

void PrognoseTraceFile::Write(bool now) {
    if (!now || m_holding || !m_file.HasPending()) return;
    if (!m_file.Write()) Fail();
}

// A trace with a hole would match the car against a wrong path: the session
// goes on without one, as before there was a trace file, and says so.
void PrognoseTraceFile::Fail() { m_file.Remove(); }

void PrognoseTraceFile::FailedLate() {
    if (m_file.FailLate()) Fail();
}

void PrognoseTraceFile::End() { m_file.Discard(); }

// Every byte went through to the disk before: a close that fails costs at
// most a last line, which a restore drops.
void PrognoseTraceFile::Close() {
    Write(true);
    m_file.Close();
}

bool PrognoseTraceFile::Restore(int64_t sessionUtcMs, Prognose& prognose) {
    const std::optional<std::string> text = ReadFileUpTo(m_platform, kTraceFileName, kMaxTraceBytes);
    const std::optional<std::vector<TraceLine>> lines = text ? ParseTrace(*text, sessionUtcMs) : std::nullopt;
    if (!lines) return false;
    Create(sessionUtcMs);
    // Written once, whole, rather than a second at a time.
    m_holding = true;
    for (const TraceLine& line : *lines) {
        if (line.lap) {
            prognose.LapStarted(line.segment, line.startUtcMs);
            LapStarted(line.segment, line.startUtcMs);
        } else {
            prognose.Add(line.fix);
            Add(line.fix);
        }
    }
    m_holding = false;
    Write(true);
    return true;
}

}  // namespace lapwatch
