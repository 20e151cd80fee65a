// The link judges the port from its bytes and the clock: silence, bytes that
// are not NMEA, and the baud rate that brings sentences, found by trying the
// usual ones in turn.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "gps/ReceiverLink.h"
#include "tests/support/SimulatedReceiver.h"

namespace lapwatch::test {
namespace {

constexpr int64_t kReadEveryMs = 100;

std::string Sentence(const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char checksum[4];
    std::snprintf(checksum, sizeof checksum, "*%02X", sum);
    return "$" + body + checksum + "\r\n";
}

// What a receiver sends each second: a position, or none.
const std::string kFix = Sentence("GPRMC,120000.00,A,5020.0000,N,00656.0000,E,50.0,90.0,010626,,,A") +
                         Sentence("GPGGA,120000.00,5020.0000,N,00656.0000,E,1,08,1.0,600.0,M,46.0,M,,");
const std::string kNoFix = Sentence("GPRMC,120000.00,V,,,,,,,010626,,,N");

// A receiver on the port: at the port's rate its bytes arrive as sent, at
// another rate as bytes that hold no sentence.
struct Receiver {
    int baud;
    std::string second = kFix;  // sent at the start of each second
    bool silent = false;

    std::string ReadAt(int64_t nowMs, int portBaud) const {
        if (silent || nowMs % 1000 != 0) return "";
        if (portBaud == baud) return second;
        std::string garbage = second;
        for (char& c : garbage) c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
        return garbage;
    }
};

// A reader's thread, on a clock the test advances: it reads every 100 ms and
// switches the port's rate as the link says.
class Port {
public:
    explicit Port(int configuredBaud, bool setup = false) : link(configuredBaud, setup) {}

    void Open(bool sessionRunning = false) {
        LinkStep step;
        link.Opened(GpsLinkStatus::Open, nowMs, sessionRunning, step);
        Follow(step);
    }
    // Reads until the time is reached.
    void RunUntil(int64_t untilMs, const Receiver& receiver) {
        for (; nowMs < untilMs; nowMs += kReadEveryMs) {
            LinkStep step;
            link.Read(receiver.ReadAt(nowMs, baud), nowMs, step);
            Follow(step);
        }
    }
    // Bytes read now, then the clock goes on to the next read.
    void ReadNow(std::string_view bytes) {
        LinkStep step;
        link.Read(bytes, nowMs, step);
        Follow(step);
        nowMs += kReadEveryMs;
    }
    GpsLinkStatus Status() const { return link.Status(); }

    ReceiverLink link;
    int baud = 0;
    int64_t nowMs = 0;
    std::vector<int> ratesTried;
    std::vector<std::string> sentences;

private:
    void Follow(const LinkStep& step) {
        if (baud == 0) baud = link.Baud();
        sentences.insert(sentences.end(), step.sentences.begin(), step.sentences.end());
        if (step.baud == 0) return;
        baud = step.baud;
        ratesTried.push_back(step.baud);
    }
};

// The rates are tried from the one after baud=, round again after the fastest.
TEST(ReceiverLinkTest, TriesTheUsualRatesFromTheConfiguredOne) {
    const struct {
        int configured;
        int receiver;
        std::vector<int> tried;
    } cases[] = {
        {4800, 9600, {9600}},
        {9600, 115200, {19200, 38400, 57600, 115200}},
        {9600, 4800, {19200, 38400, 57600, 115200, 230400, 460800, 921600, 4800}},
        {921600, 4800, {4800}},
        {14400, 9600, {19200, 38400, 57600, 115200, 230400, 460800, 921600, 4800, 9600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.configured) + " for " + std::to_string(c.receiver));
        Port port(c.configured);
        port.Open();
        const Receiver receiver{c.receiver};
        port.RunUntil(60000, receiver);
        EXPECT_EQ(port.ratesTried, c.tried);
        EXPECT_EQ(port.Status().foundBaud, c.receiver);
        EXPECT_FALSE(port.Status().notNmea);
        ASSERT_FALSE(port.sentences.empty());
        EXPECT_EQ(port.sentences.back(), kFix.substr(kFix.find("$GPGGA"), kFix.size() - kFix.find("$GPGGA") - 2));
    }
}

// Silence and bytes without a sentence are said after two seconds, not sooner;
// a receiver at the right rate is neither.
TEST(ReceiverLinkTest, SaysSilenceAndNotNmeaAfterTwoSeconds) {
    const struct {
        const char* name;
        Receiver receiver;
        GpsLinkStatus::PortState before2s;
        bool silentAt2s;
        bool notNmeaAt2s;
    } cases[] = {
        {"silent", {9600, kFix, true}, GpsLinkStatus::Opening, true, false},
        {"another rate", {38400}, GpsLinkStatus::Opening, false, true},
        {"sentences without a fix", {9600, kNoFix}, GpsLinkStatus::Open, false, false},
        {"fixes", {9600}, GpsLinkStatus::Open, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Port port(9600);
        EXPECT_EQ(port.Status().port, GpsLinkStatus::Opening);
        port.Open();
        port.RunUntil(1901, c.receiver);
        EXPECT_EQ(port.Status().port, c.before2s) << "nothing said too soon";
        EXPECT_FALSE(port.Status().silent);
        EXPECT_FALSE(port.Status().notNmea);
        port.RunUntil(2001, c.receiver);
        EXPECT_EQ(port.Status().port, GpsLinkStatus::Open);
        EXPECT_EQ(port.Status().silent, c.silentAt2s);
        EXPECT_EQ(port.Status().notNmea, c.notNmeaAt2s);
        EXPECT_EQ(port.Status().foundBaud, 0) << "nothing found yet";
    }
}

// A good stream is never hunted away from, even with other bytes in between,
// and a silence is no reason to hunt: the receiver may be unplugged.
TEST(ReceiverLinkTest, NeverHuntsWhileSentencesComeOrAfterSilence) {
    const std::string binary = "\xB5\x62\x01\x07\x5C\x00 binary frames between";
    const struct {
        const char* name;
        std::string second;
    } cases[] = {
        {"fixes", kFix},
        {"no fix", kNoFix},
        {"binary frames between", kFix + binary + binary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Port port(9600);
        port.Open();
        port.RunUntil(20000, {9600, c.second});
        EXPECT_TRUE(port.ratesTried.empty());
        Receiver gone{9600, c.second, true};
        port.RunUntil(30000, gone);
        EXPECT_TRUE(port.Status().silent);
        EXPECT_TRUE(port.ratesTried.empty()) << "silence";
        // Back in the middle of a sentence, the next whole one a second later.
        port.ReadNow(kFix.substr(20, 30));
        port.RunUntil(40000, {9600, c.second});
        EXPECT_TRUE(port.ratesTried.empty()) << "back";
        EXPECT_EQ(port.Status().foundBaud, 0);
        EXPECT_FALSE(port.Status().silent);
    }
}

// The found rate is kept for the run: the port reopens at it after an
// unplugging, and the status still names it.
TEST(ReceiverLinkTest, KeepsTheFoundRateAcrossAReopening) {
    Port port(4800);
    port.Open();
    const Receiver receiver{9600};
    port.RunUntil(10000, receiver);
    ASSERT_EQ(port.link.Baud(), 9600);
    port.link.Closed();
    EXPECT_EQ(port.Status().port, GpsLinkStatus::Missing);
    port.RunUntil(13000, receiver);
    port.Open();
    EXPECT_EQ(port.link.Baud(), 9600);
    EXPECT_EQ(port.Status().foundBaud, 9600);
    port.RunUntil(30000, receiver);
    EXPECT_EQ(port.ratesTried, std::vector<int>{9600}) << "once only";
}

// A port that cannot be opened says why; its bytes are not read.
TEST(ReceiverLinkTest, APortNotOpenedSaysWhy) {
    for (const GpsLinkStatus::PortState result : {GpsLinkStatus::Missing, GpsLinkStatus::Taken}) {
        ReceiverLink link(9600, false);
        LinkStep step;
        link.Opened(result, 0, false, step);
        link.Read(kFix, 5000, step);
        EXPECT_EQ(link.Status().port, result);
        EXPECT_FALSE(link.Status().silent);
        EXPECT_TRUE(step.sentences.empty());
    }
}

// The set-up runs only with setup=1, and never starts while a session runs.
TEST(ReceiverLinkTest, TheSetupStartsAtAnOpeningOnlyWhenAskedAndNoSessionRuns) {
    const struct {
        bool setup;
        bool sessionRunning;
        bool started;
    } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.setup) + " " + std::to_string(c.sessionRunning));
        Port port(9600, c.setup);
        port.Open(c.sessionRunning);
        port.RunUntil(500, {9600});
        EXPECT_EQ(port.Status().setup != SetupOutcome::Off, c.started);
    }
}

// The set-up as the reader's thread runs it: every read and every quarter
// second through the link, whose writes reach the receiver. Each command
// goes out once, as when the set-up runs alone, and the receiver's sentences
// make the port open and read.
TEST(ReceiverLinkTest, TheSetupsCommandsGoOutOnceAndTheSentencesAreRead) {
    const struct {
        const char* name;
        ReceiverKind kind;
        SetupOutcome outcome;
    } cases[] = {{"MediaTek", ReceiverKind::MediaTek, SetupOutcome::Done},
                 {"u-blox", ReceiverKind::Ublox, SetupOutcome::Done},
                 {"deaf", ReceiverKind::Deaf, SetupOutcome::Unknown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedReceiver receiver({c.kind});
        ReceiverLink link(9600, true);
        int portBaud = link.Baud();
        const auto follow = [&](const LinkStep& step, int64_t nowMs) {
            receiver.Hear(step.write, portBaud, nowMs);
            if (step.baud) portBaud = step.baud;
        };
        LinkStep opened;
        link.Opened(GpsLinkStatus::Open, 0, false, opened);
        follow(opened, 0);
        for (int64_t nowMs = 50; nowMs <= 15000; nowMs += 50) {
            LinkStep step;
            link.Read(receiver.Send(nowMs, portBaud), nowMs, step);
            follow(step, nowMs);
        }
        SimulatedReceiver alone({c.kind});
        SetupLine setupAlone(alone, 9600);
        setupAlone.Open();
        setupAlone.RunUntil(15000);
        EXPECT_EQ(alone.Heard(), receiver.Heard()) << "the commands the set-up sends when it runs alone";
        EXPECT_EQ(GpsLinkStatus::Open, link.Status().port);
        EXPECT_EQ(c.outcome, link.Status().setup);
        EXPECT_EQ(0, link.Status().foundBaud) << "a rate the set-up chose is shown as found";

        link.Closed();
        EXPECT_EQ(9600, link.Baud()) << "the port reopens at the receiver's own rate";
        LinkStep reopened;
        link.Opened(GpsLinkStatus::Open, 15050, true, reopened);
        EXPECT_EQ(SetupOutcome::Off, link.Status().setup) << "plugged back in a session, nothing is set up";
    }
}

}  // namespace
}  // namespace lapwatch::test
