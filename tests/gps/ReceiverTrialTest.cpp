// Whole trials with receivers whose time or sentences differ from the clean
// drive's, each segment measured against the drive's true crossings: a time
// that steps, one sentence with a wrong time, a leap second, GGA without RMC.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/GpsTrial.h"

namespace lapwatch::test {
namespace {

constexpr int64_t kSecondMs = 1000;
constexpr int64_t kDayMs = 86400 * kSecondMs;

std::string WithChecksum(std::string body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

std::vector<std::string> SentencesOf(const GpsFix& fix) {
    const std::string text = NmeaOf({fix});
    std::vector<std::string> sentences;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start) + 1;
        sentences.push_back(text.substr(start, end - start));
        start = end;
    }
    return sentences;
}

// The sentence with its time field's seconds read as the leap second.
std::string InLeapSecond(const std::string& sentence) {
    std::string body = sentence.substr(1, sentence.find('*') - 1);
    const size_t time = body.find(',') + 1;
    EXPECT_EQ(body.substr(time, 6), "235959");
    body.replace(time + 4, 2, "60");
    return WithChecksum(body);
}

// What a receiver sends of its fix at a true instant.
struct Receiver {
    int periodMs = 100;
    int64_t startUtcMs = DriveOnGlobe{}.startUtcMs;
    std::function<std::vector<std::string>(GpsFix)> write = SentencesOf;
};

constexpr int kFirstFixMs = 37;

std::vector<Arrival> ArrivalsOf(const Receiver& receiver) {
    DriveOnGlobe globe;
    globe.startUtcMs = receiver.startUtcMs;
    FixOptions options;
    options.periodMs = receiver.periodMs;
    options.firstFixMs = kFirstFixMs;
    std::vector<Arrival> arrivals;
    for (const GpsFix& fix : FixesOf(TheDrive().drive, options, globe)) {
        const int64_t atMs = fix.utcMs - globe.startUtcMs + kDelayMs;
        if (static_cast<double>(atMs) > Crossing(3) + 2000) break;
        for (const std::string& sentence : receiver.write(fix)) arrivals.push_back({atMs, sentence});
    }
    return arrivals;
}

// The sentences handed to the stopwatch at their arrivals, whatever time they say.
class ReceiverFeed {
public:
    explicit ReceiverFeed(std::vector<Arrival> arrivals) : m_arrivals(std::move(arrivals)) {}
    void Until(SimulatedStopwatch& stopwatch, double ms) {
        for (; m_next < m_arrivals.size() && static_cast<double>(m_arrivals[m_next].atMs) <= ms; ++m_next) {
            stopwatch.platform.AdvanceTo(m_arrivals[m_next].atMs);
            stopwatch.dlg.OnGpsSentence(m_arrivals[m_next].sentence, stopwatch.platform.ReadClock());
        }
        stopwatch.platform.AdvanceTo(static_cast<int64_t>(ms));
    }

private:
    std::vector<Arrival> m_arrivals;
    size_t m_next = 0;
};

// GPS time of an instant on the stopwatch's clock.
int64_t TrueUtcOf(double ms, int64_t startUtcMs = DriveOnGlobe{}.startUtcMs) {
    return startUtcMs + std::llround(ms) - kDelayMs;
}

// The first fix after the crossing, at 10 Hz.
int64_t FixAfter(int crossing) {
    const int64_t sinceFirstFix = TrueUtcOf(Crossing(crossing)) - DriveOnGlobe{}.startUtcMs - kFirstFixMs;
    return DriveOnGlobe{}.startUtcMs + kFirstFixMs + (sinceFirstFix / 100 + 1) * 100;
}

Receiver StepsBack(int64_t atUtcMs, int64_t stepMs) {
    Receiver receiver;
    receiver.write = [=](GpsFix fix) {
        if (fix.utcMs >= atUtcMs) fix.utcMs -= stepMs;
        return SentencesOf(fix);
    };
    return receiver;
}

// The RMC of the first fix after the intro lap's crossing says a time that
// far ahead; its GGA is right.
Receiver OneRmcAhead(int64_t aheadMs) {
    Receiver receiver;
    receiver.write = [=](const GpsFix& fix) {
        std::vector<std::string> sentences = SentencesOf(fix);
        if (fix.utcMs != FixAfter(1)) return sentences;
        GpsFix ahead = fix;
        ahead.utcMs += aheadMs;
        sentences[0] = SentencesOf(ahead)[0];
        return sentences;
    };
    return receiver;
}

// UTC gets a second 23:59:60 at the midnight in the middle of the second segment.
Receiver WithLeapSecond() {
    Receiver receiver;
    const int64_t middleMs = TrueUtcOf((Crossing(1) + Crossing(2)) / 2);
    const int64_t midnightMs = (middleMs / kDayMs + 1) * kDayMs;
    receiver.startUtcMs += midnightMs - middleMs;
    receiver.write = [=](GpsFix fix) {
        if (fix.utcMs < midnightMs) return SentencesOf(fix);
        const bool inLeapSecond = fix.utcMs < midnightMs + kSecondMs;
        fix.utcMs -= kSecondMs;
        std::vector<std::string> sentences = SentencesOf(fix);
        if (inLeapSecond)
            for (std::string& sentence : sentences) sentence = InLeapSecond(sentence);
        return sentences;
    };
    return receiver;
}

Receiver GgaOnly(int periodMs) {
    Receiver receiver;
    receiver.periodMs = periodMs;
    receiver.write = [](const GpsFix& fix) { return std::vector<std::string>{SentencesOf(fix)[1]}; };
    return receiver;
}

// One press just after the line, then the crossings; three segments against
// the true crossings, within each case's tolerance.
TEST(ReceiverTrialTest, SegmentsAgreeWithTheTruthWhateverTheReceiverSays) {
    const struct {
        const char* what;
        Receiver receiver;
        double toleranceMs;
    } cases[] = {
        {"time steps back 18 s in a segment", StepsBack(TrueUtcOf((Crossing(1) + Crossing(2)) / 2), 18000), 0.0},
        {"one RMC 18 s ahead", OneRmcAhead(18000), 0.0},
        {"one RMC 60 s ahead", OneRmcAhead(60000), 0.0},
        {"one RMC an hour ahead", OneRmcAhead(3600000), 0.0},
        {"a leap second in a segment", WithLeapSecond(), 0.0},
        {"GGA only, 1 Hz", GgaOnly(1000), 6.0},
        {"GGA only, 10 Hz", GgaOnly(100), 1.0},
    };
    for (const auto& c : cases) {
        GpsTrial trial("\r\nline=" + TheDrive().LineSetting());
        ReceiverFeed feed(ArrivalsOf(c.receiver));
        feed.Until(trial.stopwatch, Crossing(0) + 200);
        trial.dlg.OnBnClickedStart();
        const double press = static_cast<double>(trial.platform.Now());
        feed.Until(trial.stopwatch, Crossing(3) + 2000);
        const double truth[] = {Crossing(1) - press, Crossing(2) - Crossing(1), Crossing(3) - Crossing(2)};
        for (int segment = 1; segment <= 3; ++segment) {
            const double recorded = static_cast<double>(trial.SegmentMs(segment));
            // Recorded hundredths are the time truncated.
            EXPECT_LE(recorded, truth[segment - 1] + c.toleranceMs + 1.0) << c.what << ", segment " << segment;
            EXPECT_GT(recorded + 10.0, truth[segment - 1] - c.toleranceMs - 1.0) << c.what << ", segment " << segment;
        }
    }
}

}  // namespace
}  // namespace lapwatch::test
