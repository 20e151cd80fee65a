// The receiver's time against the stopwatch's clock: fixes at 10 Hz that
// arrive 50 ms after their time, but for what each case does to them.

#include "gps/ReceiverClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace lapwatch::test {
namespace {

constexpr int kFixes = 80;
constexpr int64_t kDelayMs = 50;

int64_t TrueTimeOf(int fix) { return 1000000 + int64_t{fix} * 100; }

struct Sent {
    int64_t timeMs;  // what the receiver says
    int64_t arrivalTick;
};

struct Passed {
    std::vector<int64_t> timesMs;
    int64_t offsetMs;
};

Passed Feed(const std::function<Sent(int)>& send) {
    ReceiverClock clock;
    Passed passed;
    std::vector<ArrivedFix> fixes;
    for (int fix = 0; fix < kFixes; ++fix) {
        const Sent sent = send(fix);
        GpsFix gpsFix;
        gpsFix.utcMs = sent.timeMs;
        clock.Add(gpsFix, sent.arrivalTick, fixes);
    }
    for (const ArrivedFix& arrived : fixes) passed.timesMs.push_back(arrived.fix.utcMs);
    passed.offsetMs = clock.OffsetMs();
    return passed;
}

Sent OnTime(int fix) { return {TrueTimeOf(fix), TrueTimeOf(fix) + kDelayMs}; }

// Every fix goes on with its true time but those dropped, and the offset is
// the transport delay, whatever the receiver's time did.
TEST(ReceiverClockTest, TheTimelineGoesOnAndWrongTimesAreDropped) {
    const struct {
        const char* what;
        std::function<Sent(int)> send;
        std::vector<int> dropped;
    } cases[] = {
        {"a clean receiver", OnTime, {}},
        {"its time steps back 18 s",
         [](int fix) { return Sent{TrueTimeOf(fix) - (fix >= 30 ? 18000 : 0), OnTime(fix).arrivalTick}; },
         {}},
        {"its time steps ahead an hour",
         [](int fix) { return Sent{TrueTimeOf(fix) + (fix >= 30 ? 3600000 : 0), OnTime(fix).arrivalTick}; },
         {}},
        {"one time 18 s ahead", [](int fix) { return Sent{TrueTimeOf(fix) + (fix == 30 ? 18000 : 0), OnTime(fix).arrivalTick}; },
         {30}},
        {"one time an hour ahead",
         [](int fix) { return Sent{TrueTimeOf(fix) + (fix == 30 ? 3600000 : 0), OnTime(fix).arrivalTick}; },
         {30}},
        {"one time 200 ms ahead", [](int fix) { return Sent{TrueTimeOf(fix) + (fix == 30 ? 200 : 0), OnTime(fix).arrivalTick}; },
         {30}},
        {"one time 18 s behind", [](int fix) { return Sent{TrueTimeOf(fix) - (fix == 30 ? 18000 : 0), OnTime(fix).arrivalTick}; },
         {30}},
        {"the first time an hour ahead",
         [](int fix) { return Sent{TrueTimeOf(fix) + (fix == 0 ? 3600000 : 0), OnTime(fix).arrivalTick}; },
         {0}},
        // The PC stalled for a second: ten fixes come together, late.
        {"a stalled PC",
         [](int fix) { return Sent{TrueTimeOf(fix), fix >= 30 && fix < 40 ? OnTime(40).arrivalTick : OnTime(fix).arrivalTick}; },
         {}},
    };
    for (const auto& c : cases) {
        std::vector<int64_t> expected;
        for (int fix = 0; fix < kFixes; ++fix)
            if (std::find(c.dropped.begin(), c.dropped.end(), fix) == c.dropped.end())
                expected.push_back(TrueTimeOf(fix));
        const Passed passed = Feed(c.send);
        EXPECT_EQ(passed.timesMs, expected) << c.what;
        EXPECT_EQ(passed.offsetMs, kDelayMs) << c.what;
    }
}

// A time a little ahead is within the port's jitter and goes on, but the
// offset stays the transport delay: no single time sets it.
TEST(ReceiverClockTest, OneEarlyTimeNeverMovesTheOffset) {
    const Passed passed =
        Feed([](int fix) { return Sent{TrueTimeOf(fix) + (fix == 30 ? 40 : 0), OnTime(fix).arrivalTick}; });
    EXPECT_EQ(passed.timesMs.size(), static_cast<size_t>(kFixes));
    EXPECT_EQ(passed.offsetMs, kDelayMs);
}

}  // namespace
}  // namespace lapwatch::test
