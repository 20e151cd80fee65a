/*
 * Builds the session log's lines as strings and leaves writing them to the caller. A segment line
 * is put together from LogSegmentTime and, for a confirmation lap, LogPenalty and then
 * LogDeviation; the blanks between these pieces are part of their results.
 */
#include "trial/LogFormat.h"

#include <iterator>

#include "base/Format.h"
#include "trial/Segments.h"

namespace lapwatch {
namespace {

// Indexed by SummaryField, so the order must follow the enum; the assertion below checks only the
// number of labels.
constexpr std::string_view kSummaryLabels[] = {
    "Strafpunkte Gesamt:", "Zeitabweichung Gesamt:", "Gesamtzeit:", "Durchschnitt:", "Roaming-Durchschnitt:",
};
static_assert(std::size(kSummaryLabels) == static_cast<size_t>(SummaryField::Count));

// The values of the summary start in one column, one blank after the longest label.
constexpr size_t kSummaryValueColumn = 23;

std::string Text(std::string_view piece) { return std::string(piece); }

}  // namespace

const char kLogFileName[] = "RQZ_Logfile.txt";
const char kPressLogMark[] = " [Taste]";

std::string_view SummaryLabel(SummaryField field) { return kSummaryLabels[static_cast<size_t>(field)]; }

std::string LogHeaderLine(const LocalDateTime& start) {
    return "\n" + Text(kLogHeaderFrame) + "  " + Text(kLogHeaderTitle) +
           Format(" %02d.%02d.%d , %02d:%02d ", start.day, start.month, start.year, start.hour, start.minute) +
           Text(kLogHeaderClock) + "  " + Text(kLogHeaderFrame) + "\n";
}

std::string LogSegmentTime(int number, int minutes, int seconds, int hundredths) {
    const SegmentInfo& segment = SegmentNo(number);
    // The extra blank separates the time from the evaluation that follows a confirmation lap.
    return segment.logLabel + TimeText(minutes, seconds, hundredths) +
           (segment.kind == SegmentKind::Confirmation ? " " : "");
}

std::string LogPenalty(long whole, long tenth) {
    // Whole 8 and tenth 5 give "(Strafpunkte: 8.5 Pkt.) ", with the closing blank ready for the
    // deviation.
    return Text(kLogPenaltyOpen) + " " + WithUnit(Format("%ld.%ld", whole, tenth), kLogPoints) + Text(kLogClose) + " ";
}

std::string LogDeviation(const std::string& signedSeconds) {
    return Text(kLogDeviationOpen) + " " + WithUnit(signedSeconds, kLogSeconds) + Text(kLogClose);
}

std::string WithUnit(const std::string& value, std::string_view unit) { return value + " " + Text(unit); }

std::string LogSummaryLine(SummaryField field, const std::string& value) {
    std::string line = Text(SummaryLabel(field));
    // "Strafpunkte Gesamt:" has 19 characters and gets 4 blanks. A label longer than the column
    // would be cut here.
    line.resize(kSummaryValueColumn, ' ');
    return line + value + "\n";
}

std::string LogEndLineText() { return Text(kLogEndLine) + "\n"; }

}  // namespace lapwatch
