#include <cstdio>
#include <cstdlib>

#include "TestRun.h"
#include "Text.h"
#include "Window.h"

namespace uitest {

namespace {

constexpr double kTimedLapsKm = 166.4;

std::wstring shownIn(const TrialRecord& record, int controlId) { return record.shown.at(controlId); }

std::optional<int> hundredthsShown(const TrialRecord& record, const Segment& segment) {
    return hundredthsOfTimeText(shownIn(record, segment.field));
}

std::wstring after(const Segment& segment, const std::wstring& what) {
    return L"after the trial: " + std::wstring(segment.name) + L" " + what;
}

void checkSegmentTimes(TestRun& run, const TrialRecord& record) {
    for (const Segment& segment : kSegments) {
        run.report.expectMatch(after(segment, std::to_wstring(segment.field) + L" shows a time"),
                               pattern::kTimeText, shownIn(record, segment.field));
    }
}

// Deviation and penalty of each confirmation lap follow from the times shown
// for it and for its set time; the totals add up the absolute deviations.
void checkConfirmationLaps(TestRun& run, const TrialRecord& record) {
    int total = 0;
    bool allTimesShown = true;
    for (const Segment& lap : kSegments) {
        if (lap.kind != SegmentKind::Confirmation) continue;
        const auto setTime = hundredthsShown(record, segment(lap.setTimeSegment));
        const auto lapTime = hundredthsShown(record, lap);
        if (!setTime || !lapTime) {
            allTimesShown = false;
            continue;
        }
        const int deviation = *setTime - *lapTime;
        total += std::abs(deviation);
        run.report.expectEqual(after(lap, L"deviation " + std::to_wstring(lap.deviationField)),
                               deviationText(deviation), shownIn(record, lap.deviationField));
        run.report.expectEqual(after(lap, L"penalty " + std::to_wstring(lap.penaltyField)),
                               penaltyText(std::abs(deviation)), shownIn(record, lap.penaltyField));
    }
    if (!allTimesShown) return;
    run.report.expectEqual(L"after the trial: penalty total 1042", penaltyText(total),
                           shownIn(record, id::kPenaltyTotal));
    run.report.expectEqual(L"after the trial: deviation total 1041", deviationTotalText(total),
                           shownIn(record, id::kDeviationTotal));
}

void checkAverages(TestRun& run, const TrialRecord& record) {
    int timedHundredths = 0;
    for (const Segment& lap : kSegments) {
        if (!isTimedLap(lap)) continue;
        const auto time = hundredthsShown(record, lap);
        if (!time) return;
        timedHundredths += *time;
    }
    const double kmh = averageKmh(kTimedLapsKm, timedHundredths / 100.0);
    const std::wstring shown = shownIn(record, id::kAvgSpeedTimed);
    char expected[64];
    std::snprintf(expected, sizeof expected, "about %.2f km/h", kmh);
    run.report.check(averageAgrees(shown, kmh),
                     L"after the trial: timed average 1044 matches the eight timed laps",
                     L"expected " + widen(expected) + L", got \"" + shown + L"\"");
    run.report.expectMatch(L"after the trial: roaming average 1096", pattern::kAverage,
                           shownIn(record, id::kAvgSpeedRoaming));
}

void checkIdleAgain(TestRun& run, const TrialRecord& record) {
    run.report.expectEqual(L"after the trial: clock 1076 shows", text::kClockAtRest,
                           controlText(run.window, id::kClock));
    run.report.expectMatch(L"after the trial: total time 1061", pattern::kTotalTime,
                           shownIn(record, id::kTotalTime));
    run.report.check(!controlEnabled(run.window, id::kCorrection),
                     L"after the trial: button 1099 (Korrektur) is disabled");
    run.report.check(controlEnabled(run.window, id::kLogging),
                     L"after the trial: check box 1062 (Daten loggen) is enabled again");
    run.report.check(controlEnabled(run.window, id::kLogDelete),
                     L"after the trial: button 1004 (Log l\u00F6schen) is enabled again");
}

}  // namespace

void checkResults(TestRun& run, const TrialRecord& record) {
    checkSegmentTimes(run, record);
    checkConfirmationLaps(run, record);
    checkAverages(run, record);
    checkIdleAgain(run, record);
}

}  // namespace uitest
