// The journal check replays the records on a fresh trial: a take-time may
// close the running segment with at most the time since its real start, which
// an hour's restart does not move and a correction sets back to the reopened
// segment's own.

#include <gtest/gtest.h>

#include <vector>

#include "journal/JournalCheck.h"

namespace lapwatch {
namespace {

using E = JournalEvent;

struct Step {
    E event;
    int64_t clockMs;
    int64_t lapMs;
};

JournalSession JournalOf(const std::vector<Step>& steps) {
    JournalSession journal;
    for (const Step& step : steps) {
        JournalRecord record;
        record.event = step.event;
        record.clockMs = step.clockMs;
        record.lapMs = step.lapMs;
        journal.records.push_back(record);
    }
    return journal;
}

constexpr int64_t kHour = 3600000;

struct Case {
    const char* name;
    std::vector<Step> steps;
    int running;  // 0: refused
};

TEST(JournalCheckTest, ATakeClosesAtMostTheTimeSinceTheSegmentsRealStart) {
    const Case cases[] = {
        {"two presses", {{E::Press, 1000, 0}, {E::Press, 61000, 60000}}, 2},
        {"a lap longer than it ran", {{E::Press, 1000, 0}, {E::Press, 61000, 60001}}, 0},
        {"a segment closed with no time", {{E::Press, 1000, 0}, {E::Press, 1000, 0}}, 0},
        {"a crossing before the first press", {{E::Crossing, 1000, 0}}, 0},
        {"the hour's restart keeps the segment's real start",
         {{E::Press, 1000, 0}, {E::HourRestart, kHour + 1000, kHour}, {E::Press, kHour + 31000, kHour + 30000}},
         2},
        {"after the hour's restart still no more than it ran",
         {{E::Press, 1000, 0}, {E::HourRestart, kHour + 1000, kHour}, {E::Press, kHour + 31000, kHour + 30001}},
         0},
        {"a correction runs the reopened segment from its own start",
         {{E::Press, 1000, 0}, {E::Press, 61000, 60000}, {E::Correction, 62000, 1000}, {E::Press, 90000, 89000}},
         2},
        {"after a correction no more than the reopened segment ran",
         {{E::Press, 1000, 0}, {E::Press, 61000, 60000}, {E::Correction, 62000, 1000}, {E::Press, 90000, 89001}},
         0},
        {"a correction with nothing closed", {{E::Press, 1000, 0}, {E::Correction, 2000, 1000}}, 0},
        {"a restart before the first press", {{E::HourRestart, 1000, 0}}, 0},
        {"a pause released twice",
         {{E::Press, 1000, 0}, {E::Pause, 2000, 1000}, {E::Release, 3000, 2000}, {E::Release, 4000, 3000}},
         0},
        {"the session's end", {{E::Press, 1000, 0}, {E::End, 2000, 1000}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TrialState> trial = ReplayedTrial(JournalOf(c.steps));
        EXPECT_EQ(trial ? trial->m_nCurLap : 0, c.running);
    }
}

// The last segment's press would complete the trial, which leaves no journal.
TEST(JournalCheckTest, APressThatWouldCompleteTheTrialIsRefused) {
    std::vector<Step> steps;
    for (int press = 0; press < kSegmentCount; ++press) steps.push_back({E::Press, 1000 + press * 60000, press ? 60000 : 0});
    EXPECT_EQ(ReplayedTrial(JournalOf(steps))->m_nCurLap, kSegmentCount);
    steps.push_back({E::Press, 1000 + kSegmentCount * 60000, 60000});
    EXPECT_FALSE(ReplayedTrial(JournalOf(steps)));
}

}  // namespace
}  // namespace lapwatch
