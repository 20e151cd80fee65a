// The session log's lines, byte for byte as the stopwatch has always written them.

#include <gtest/gtest.h>

#include "trial/LogFormat.h"

namespace lapwatch::test {
namespace {

// Compares each line, or part of a line, as a whole, so that a changed space or a missing line end
// fails. The expected texts end in a plain LF, although the log file itself holds CR LF.
TEST(LogFormatTest, LinesAsTheLogHasThem) {
    // A confirmation lap's line is checked in three parts. The time and the penalty each end in a
    // space, so that joined they read "12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85
    // Sek.)". The segment parts carry no line end. A header made from empty braces shows zeros for
    // the date but -1 for hour and minute.
    const struct {
        const char* what;
        std::string line;
        const char* expected;
    } cases[] = {
        {"header", LogHeaderLine({5, 7, 2011, 9, 42}),
         "\n---------------------  Start Session: 05.07.2011 , 09:42 Uhr  ---------------------\n"},
        {"header without a known start", LogHeaderLine({}),
         "\n---------------------  Start Session: 00.00.0 , -1:-1 Uhr  ---------------------\n"},
        {"roaming segment", LogSegmentTime(1, 14, 2, 7), "Einf\xFChrungsrunde: 14:02.07"},
        {"set-time lap", LogSegmentTime(2, 12, 48, 20), "Setzzeit 1:       12:48.20"},
        {"confirmation lap, its evaluation follows", LogSegmentTime(3, 12, 49, 5), "Best\xE4tigung 1A:   12:49.05 "},
        {"penalty", LogPenalty(8, 5), "(Strafpunkte: 8.5 Pkt.) "},
        {"deviation", LogDeviation("+0.85"), "(Zeitabweichung: +0.85 Sek.)"},
        {"penalty total", LogSummaryLine(SummaryField::PenaltyTotal, WithUnit("17.8", kLogPoints)),
         "Strafpunkte Gesamt:    17.8 Pkt.\n"},
        {"deviation total", LogSummaryLine(SummaryField::DeviationTotal, WithUnit("1.78", kLogSeconds)),
         "Zeitabweichung Gesamt: 1.78 Sek.\n"},
        {"session time", LogSummaryLine(SummaryField::SessionTime, "02h:14m:05s"), "Gesamtzeit:            02h:14m:05s\n"},
        {"timed average", LogSummaryLine(SummaryField::TimedAverage, WithUnit("97.0", kLogSpeed)),
         "Durchschnitt:          97.0 km/h\n"},
        {"roaming average", LogSummaryLine(SummaryField::RoamingAverage, kNoAverageText), "Roaming-Durchschnitt:  N/A\n"},
        {"end", LogEndLineText(), "---------------------------------- Session Ende -----------------------------------\n"},
    };
    // The trace names the failing case, and EXPECT_EQ lets the remaining cases run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.line, c.expected);
    }
}

}  // namespace
}  // namespace lapwatch::test
