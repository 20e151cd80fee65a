/*
 * Checks that the results of a finished trial agree with each other. The times in the record are
 * parsed back to hundredths, and the deviations, penalties, totals and timed average worked out
 * from them are compared with the texts recorded beside them. The idle check also reads the live
 * window, so the program must still be open. A failed check does not stop the groups that follow.
 */
#include <cstdio>
#include <cstdlib>

#include "TestRun.h"
#include "Text.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

// The distance of the timed laps together, because CheckAverages sets it against the sum of their
// times.
constexpr double kTimedLapsKm = 166.4;

// at() throws for a control that was not recorded, so the record must hold every field asked for
// here.
std::wstring ShownIn(const TrialRecord& record, int controlId) {
    return record.shown.at(controlId);
}

std::optional<int> HundredthsShown(const TrialRecord& record, const Segment& segment) {
    return HundredthsOfTimeText(ShownIn(record, segment.field));
}

std::wstring After(const Segment& segment, const std::wstring& what) {
    return L"after the trial: " + std::wstring(segment.name) + L" " + what;
}

void CheckSegmentTimes(TestRun& run, const TrialRecord& record) {
    for (const Segment& segment : kSegments) {
        run.report.ExpectMatch(After(segment, std::to_wstring(segment.field) + L" shows a time"),
                               pattern::kTimeText, ShownIn(record, segment.field));
    }
}

// Deviation and penalty of each confirmation lap follow from the times shown
// for it and for its set time; the totals add up the absolute deviations.
void CheckConfirmationLaps(TestRun& run, const TrialRecord& record) {
    // Sums absolute deviations in hundredths: laps that are 10 under and 20 over their set times
    // give 30, not -10.
    int total = 0;
    bool allTimesShown = true;
    for (const Segment& lap : kSegments) {
        if (lap.kind != SegmentKind::Confirmation) continue;
        const auto setTime = HundredthsShown(record, SegmentAt(lap.setTimeSegment));
        const auto lapTime = HundredthsShown(record, lap);
        if (!setTime || !lapTime) {
            // One unreadable time rules out the totals, but the remaining laps are still checked
            // one by one.
            allTimesShown = false;
            continue;
        }
        // Positive when the lap was faster than its set time: 6000 against 5990 gives 10. The
        // deviation text keeps the sign, the penalty takes the absolute value.
        const int deviation = *setTime - *lapTime;
        total += std::abs(deviation);
        run.report.ExpectEqual(After(lap, L"deviation " + std::to_wstring(lap.deviationField)),
                               DeviationText(deviation), ShownIn(record, lap.deviationField));
        run.report.ExpectEqual(After(lap, L"penalty " + std::to_wstring(lap.penaltyField)),
                               PenaltyText(std::abs(deviation)), ShownIn(record, lap.penaltyField));
    }
    if (!allTimesShown) return;
    run.report.ExpectEqual(L"after the trial: penalty total 1042", PenaltyText(total),
                           ShownIn(record, kIdPenaltyTotal));
    run.report.ExpectEqual(L"after the trial: deviation total 1041", DeviationTotalText(total),
                           ShownIn(record, kIdDeviationTotal));
}

void CheckAverages(TestRun& run, const TrialRecord& record) {
    int timedHundredths = 0;
    for (const Segment& lap : kSegments) {
        if (!IsTimedLap(lap)) continue;
        const auto time = HundredthsShown(record, lap);
        // Without every lap the sum would be too small and the average too high. CheckSegmentTimes
        // has already matched this field against the time pattern.
        if (!time) return;
        timedHundredths += *time;
    }
    // Dividing by 100.0 keeps the fraction: 1234 hundredths are 12.34 seconds, where an integer
    // division would give 12.
    const double kmh = AverageKmh(kTimedLapsKm, timedHundredths / 100.0);
    const std::wstring shown = ShownIn(record, kIdAvgSpeedTimed);
    char expected[64];
    std::snprintf(expected, sizeof expected, "about %.2f km/h", kmh);
    // AverageAgrees decides; the formatted value only serves the failure message.
    run.report.Check(AverageAgrees(shown, kmh),
                     L"after the trial: timed average 1044 matches the eight timed laps",
                     L"expected " + Widen(expected) + L", got \"" + shown + L"\"");
    run.report.ExpectMatch(L"after the trial: roaming average 1096", pattern::kAverage,
                           ShownIn(record, kIdAvgSpeedRoaming));
}

// The clock and the buttons are read once, with no waiting, so the window must have settled before
// this runs.
void CheckIdleAgain(TestRun& run, const TrialRecord& record) {
    run.report.ExpectEqual(L"after the trial: clock 1076 shows", text::kClockAtRest,
                           ControlText(run.window, kIdClock));
    run.report.ExpectMatch(L"after the trial: total time 1061", pattern::kTotalTime,
                           ShownIn(record, kIdTotalTime));
    run.report.Check(ControlEnabled(run.window, kIdCorrection) == State::No,
                     L"after the trial: button 1099 (Korrektur) is disabled");
    run.report.Check(ControlEnabled(run.window, kIdLogging) == State::Yes,
                     L"after the trial: check box 1062 (Daten loggen) is enabled again");
    run.report.Check(ControlEnabled(run.window, kIdLogDelete) == State::Yes,
                     L"after the trial: button 1004 (Log l\u00F6schen) is enabled again");
}

}  // namespace

void CheckResults(TestRun& run, const TrialRecord& record) {
    CheckSegmentTimes(run, record);
    CheckConfirmationLaps(run, record);
    CheckAverages(run, record);
    CheckIdleAgain(run, record);
}

}  // namespace lapwatch::uitest
