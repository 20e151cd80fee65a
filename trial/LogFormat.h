#pragma once
// The session log's format, for the stopwatch that writes it and the report
// that reads it back. The lines are built here with "\n" ends; the writer
// turns them into CR LF.
//
//   ---------------------  Start Session: 05.07.2011 , 09:42 Uhr  ---------------------
//   Setzzeit 1:       12:48.20
//   Bestätigung 1A:   12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.) [Taste]
//   Strafpunkte Gesamt:    17.8 Pkt.
//   ...
//   ---------------------------------- Session Ende -----------------------------------

#include <string>
#include <string_view>

#include "base/Platform.h"

namespace lapwatch {

extern const char kLogFileName[];

// The header's pieces, between blanks.
constexpr std::string_view kLogHeaderFrame = "---------------------";
constexpr std::string_view kLogHeaderTitle = "Start Session:";
constexpr std::string_view kLogHeaderClock = "Uhr";
constexpr std::string_view kLogEndLine =
    "---------------------------------- Session Ende -----------------------------------";

// A confirmation lap's evaluation after its time: "(Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)".
constexpr std::string_view kLogPenaltyOpen = "(Strafpunkte:";
constexpr std::string_view kLogDeviationOpen = "(Zeitabweichung:";
constexpr std::string_view kLogClose = ")";
constexpr std::string_view kLogPoints = "Pkt.";
constexpr std::string_view kLogSeconds = "Sek.";
constexpr std::string_view kLogSpeed = "km/h";

// After a segment line's fixed part: a press closed the segment while a
// receiver could have. Readers of the fixed columns read past it.
extern const char kPressLogMark[];

// An average as the window and the log show it, when it is none or beyond belief.
constexpr char kNoAverageText[] = "N/A";
constexpr char kImplausibleAverageText[] = ">500000";

// The summary block, in the order the log has it.
enum class SummaryField { PenaltyTotal, DeviationTotal, SessionTime, TimedAverage, RoamingAverage, Count };
// "Strafpunkte Gesamt:", without the blanks that line the values up.
std::string_view SummaryLabel(SummaryField field);

// The line that opens a session, with an empty line before it.
std::string LogHeaderLine(const LocalDateTime& start);
// A closed segment's label and time; a confirmation lap's evaluation follows it.
std::string LogSegmentTime(int number, int minutes, int seconds, int hundredths);
std::string LogPenalty(long whole, long tenth);
std::string LogDeviation(const std::string& signedSeconds);
// "17.8 Pkt.": a value and its unit.
std::string WithUnit(const std::string& value, std::string_view unit);
std::string LogSummaryLine(SummaryField field, const std::string& value);
std::string LogEndLineText();

}  // namespace lapwatch
