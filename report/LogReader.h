#pragma once
// Reads the session log back into sessions: every shape the program writes
// (complete; stopped, reset, cleared or closed before the end; corrected; cut
// off by a crash; resumed after one) and whatever else a file may hold, which
// is skipped and counted. The file is read line by line, never as a whole.

#include <array>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "trial/LogFormat.h"
#include "trial/Segments.h"

namespace lapwatch {

// One segment's line; the time in hundredths.
struct LoggedSegment {
    int hundredths = 0;
    // Confirmation laps only, signed as the log writes it: lap time minus set
    // time, so a slow lap is positive.
    int deviation = 0;
    int penaltyTenths = 0;
    // The times of earlier lines of this segment, which a correction took back.
    std::vector<int> replaced;
    // The line's mark: a press closed the segment while a receiver could have.
    bool byPress = false;
};

enum class SessionEnd {
    Complete,   // the end line
    Abandoned,  // another session began first: stopped, reset, cleared, the program closed or killed
    CutOff,     // the log ends inside it: any of those, a crash, or a session still running
};

struct LoggedSession {
    long headerLine = 0;  // 1-based line number in the file
    LocalDateTime start;  // as the header has it; LocalDateTime's defaults when unknown
    std::array<std::optional<LoggedSegment>, kSegmentCount> segments;
    std::array<std::optional<std::string>, static_cast<size_t>(SummaryField::Count)> summary;
    std::optional<int> penaltyTotalTenths;
    SessionEnd end = SessionEnd::CutOff;

    const std::optional<LoggedSegment>& Segment(int number) const { return segments[number - 1]; }
    const std::optional<std::string>& Summary(SummaryField field) const {
        return summary[static_cast<size_t>(field)];
    }
    // The highest segment that has a line; 0 for none.
    int LastSegment() const;
    bool HasKnownStart() const;
};

// A line that was not understood, kept for the page as a sample.
struct UnreadLine {
    long number;
    std::string text;  // Windows-1252, at most kUnreadSampleLength bytes
};

constexpr size_t kUnreadSampleCount = 20;
constexpr size_t kUnreadSampleLength = 200;

struct SessionLog {
    std::deque<LoggedSession> sessions;  // in the order of the file
    long unreadLineCount = 0;
    std::vector<UnreadLine> unreadSamples;  // the first kUnreadSampleCount
};

SessionLog ReadSessionLog(std::istream& in);

}  // namespace lapwatch
