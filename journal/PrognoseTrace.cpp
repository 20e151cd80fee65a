#include "journal/PrognoseTrace.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/Format.h"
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

bool ReadNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return *end == '\0';
}

bool ReadOptional(const std::string& word, std::optional<double>& value) {
    if (word == "-") return true;
    double number = 0.0;
    if (!ReadNumber(word, number)) return false;
    value = number;
    return true;
}

struct TraceLine {
    bool lap = false;
    int segment = 0;
    double startUtcMs = 0.0;
    GpsFix fix;
};

bool ParseLine(const std::string& line, TraceLine& parsed) {
    std::istringstream words(line);
    std::string kind, a, b, c, d, e, rest;
    if (!(words >> kind >> a >> b)) return false;
    if (kind == "lap") {
        double segment = 0.0;
        parsed.lap = true;
        if (!ReadNumber(a, segment) || segment < 0 || segment > 11 || !ReadNumber(b, parsed.startUtcMs)) return false;
        parsed.segment = static_cast<int>(segment);
        return segment == parsed.segment && !(words >> rest);
    }
    double utcMs = 0.0;
    GpsFix& fix = parsed.fix;
    if (kind != "fix" || !(words >> c >> d >> e) || (words >> rest) || !ReadNumber(a, utcMs) ||
        !ReadOptional(b, fix.latitude) || !ReadOptional(c, fix.longitude) || !ReadOptional(d, fix.speedMs) ||
        !ReadOptional(e, fix.courseDeg) || !fix.latitude || !fix.longitude)
        return false;
    fix.utcMs = static_cast<int64_t>(utcMs);
    fix.valid = true;
    fix.dated = true;
    return true;
}

// The lines of the session's file, without a last one that the crash cut off
// or left unreadable; nothing when any other is broken.
std::optional<std::vector<TraceLine>> ParseTrace(const std::string& text, int64_t sessionUtcMs) {
    const std::string header = HeaderOf(sessionUtcMs);
    if (text.compare(0, header.size(), header) != 0) return std::nullopt;
    std::vector<TraceLine> lines;
    for (size_t start = header.size(); start < text.size();) {
        const size_t end = text.find('\n', start);
        TraceLine line;
        const bool last = end == std::string::npos || end + 1 == text.size();
        if (end == std::string::npos || !ParseLine(text.substr(start, end - start), line)) {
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
    m_failed = false;
    m_file = m_platform.OpenFile(kTraceFileName, "wb");
    if (!m_file) return Fail();
    m_pending = HeaderOf(sessionUtcMs);
    Write(true);
}

// A set-time lap's trace begins with the fix before the line.
void PrognoseTraceFile::LapStarted(int segment, double startUtcMs) {
    m_recording = IsSetLap(segment);
    if (!m_file) return;
    if (m_recording && m_lastFix) m_pending += FixLine(*m_lastFix);
    m_pending += LapLine(segment, startUtcMs);
    Write(true);
}

void PrognoseTraceFile::Add(const GpsFix& fix) {
    if (!fix.HasPosition()) return;
    m_lastFix = fix;
    if (!m_file || !m_recording) return;
    m_pending += FixLine(fix);
    Write(fix.utcMs - m_lastWriteUtcMs >= kWriteEveryMs);
    if (m_pending.empty()) m_lastWriteUtcMs = fix.utcMs;
}

// Bytes that failed are never written again: part of them may be in the file.
void PrognoseTraceFile::Write(bool now) {
    if (!m_file || !now || m_holding || m_pending.empty()) return;
    const bool written = m_platform.WriteFile(m_file, m_pending, true);
    m_pending.clear();
    if (!written) Fail();
}

// A trace with a hole would match the car against a wrong path: the session
// goes on without one, as before there was a trace file, and says so.
void PrognoseTraceFile::Fail() {
    Remove();
    m_failed = true;
}

void PrognoseTraceFile::End() {
    Remove();
    m_failed = false;
}

void PrognoseTraceFile::Remove() {
    m_pending.clear();
    Release();
    m_platform.RemoveFile(kTraceFileName);
}

void PrognoseTraceFile::Close() {
    Write(true);
    Release();
}

// Every byte went through to the disk before: a close that fails costs at
// most a last line, which a restore drops.
void PrognoseTraceFile::Release() {
    if (m_file) m_platform.CloseFile(m_file);
    m_file = nullptr;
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
