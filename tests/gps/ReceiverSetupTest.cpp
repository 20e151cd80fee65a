/*
 * Runs ReceiverSetup in two ways. The first three tests take each row of kSetupCases, connect the
 * set-up through a SetupLine to a SimulatedReceiver, and check what it reports, what it sends and
 * the state in which it leaves receiver and port. The later ones use HandFed, which passes in one
 * sentence, frame or tick at a time and keeps the step that comes back, so single answers and
 * moments can be checked. Either way the set-up must be started first, by Open or by HandFed's
 * constructor, and it recognises the maker before it sends a setting.
 */
#include "gps/ReceiverSetup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/SimulatedReceiver.h"

namespace lapwatch {
namespace {

using test::ReceiverKind;
using test::ReceiverTemper;
using test::ReceiverTraits;
using test::SetupLine;
using test::SimulatedReceiver;

// Long enough for every outcome: recognition, six sentences' settings, a
// new baud rate and the rate counted.
constexpr int64_t kDecidedWithinMs = 15000;

const std::vector<std::string> kRmcGga{"RMC", "GGA"};
const std::vector<std::string> kMediaTekDefault{"RMC", "VTG", "GGA", "GSA", "GSV"};
const std::vector<std::string> kUbloxDefault{"GLL", "RMC", "VTG", "GGA", "GSA", "GSV"};

struct SetupCase {
    const char* name;
    ReceiverTraits receiver;
    SetupOutcome outcome;
    ReceiverMaker maker;
    int portBaud;  // after the set-up
    // What the receiver itself runs at afterwards, not what the set-up asked for: 100 is ten fixes
    // a second, 1000 is one.
    int fixIntervalMs;
    std::vector<std::string> types;
};

// The rows show the order of the work: sentences, baud rate, fix rate. A receiver that keeps its
// baud rate is already down to RMC and GGA but still at 1000 ms; one that keeps its fix rate has
// reached 38400 Bd. The fix rate must come last: an RMC of 70 characters, 10 bits each, ten times
// a second takes 7000 of 9600 bits, and GGA needs about as much again. A faster port such as
// 115200 Bd is left as it is, and so is one on USB.
const SetupCase kSetupCases[] = {
    {"MediaTek at 9600 Bd", {ReceiverKind::MediaTek, ReceiverTemper::Obliging, 9600}, SetupOutcome::Done,
     ReceiverMaker::MediaTek, 38400, 100, kRmcGga},
    {"MediaTek at 4800 Bd", {ReceiverKind::MediaTek, ReceiverTemper::Obliging, 4800}, SetupOutcome::Done,
     ReceiverMaker::MediaTek, 38400, 100, kRmcGga},
    // The first poll goes unheard.
    {"MediaTek starting up", {ReceiverKind::MediaTek, ReceiverTemper::Obliging, 9600, false, 1500},
     SetupOutcome::Done, ReceiverMaker::MediaTek, 38400, 100, kRmcGga},
    {"u-blox starting up", {ReceiverKind::Ublox, ReceiverTemper::Obliging, 9600, false, 1500}, SetupOutcome::Done,
     ReceiverMaker::Ublox, 38400, 100, kRmcGga},
    {"MediaTek at 38400 Bd", {ReceiverKind::MediaTek, ReceiverTemper::Obliging, 38400}, SetupOutcome::Done,
     ReceiverMaker::MediaTek, 38400, 100, kRmcGga},
    {"u-blox at 9600 Bd", {ReceiverKind::Ublox, ReceiverTemper::Obliging, 9600}, SetupOutcome::Done,
     ReceiverMaker::Ublox, 38400, 100, kRmcGga},
    {"u-blox at 115200 Bd", {ReceiverKind::Ublox, ReceiverTemper::Obliging, 115200}, SetupOutcome::Done,
     ReceiverMaker::Ublox, 115200, 100, kRmcGga},
    {"u-blox on USB", {ReceiverKind::Ublox, ReceiverTemper::Obliging, 9600, true}, SetupOutcome::Done,
     ReceiverMaker::Ublox, 9600, 100, kRmcGga},
    {"MediaTek refusing", {ReceiverKind::MediaTek, ReceiverTemper::Refusing, 9600}, SetupOutcome::Refused,
     ReceiverMaker::MediaTek, 9600, 1000, kMediaTekDefault},
    {"u-blox refusing", {ReceiverKind::Ublox, ReceiverTemper::Refusing, 9600}, SetupOutcome::Refused,
     ReceiverMaker::Ublox, 9600, 1000, kUbloxDefault},
    {"MediaTek silent to settings", {ReceiverKind::MediaTek, ReceiverTemper::Mute, 9600}, SetupOutcome::NoAnswer,
     ReceiverMaker::MediaTek, 9600, 1000, kMediaTekDefault},
    {"u-blox silent to settings", {ReceiverKind::Ublox, ReceiverTemper::Mute, 9600}, SetupOutcome::NoAnswer,
     ReceiverMaker::Ublox, 9600, 1000, kUbloxDefault},
    // Nothing comes at the new rate: the port goes back to the old one.
    {"MediaTek keeping its baud rate", {ReceiverKind::MediaTek, ReceiverTemper::KeepsBaud, 9600},
     SetupOutcome::NoAnswer, ReceiverMaker::MediaTek, 9600, 1000, kRmcGga},
    {"u-blox keeping its baud rate", {ReceiverKind::Ublox, ReceiverTemper::KeepsBaud, 9600}, SetupOutcome::NoAnswer,
     ReceiverMaker::Ublox, 9600, 1000, kRmcGga},
    // Acknowledged is not done: the rate that arrives decides.
    {"MediaTek keeping its fix rate", {ReceiverKind::MediaTek, ReceiverTemper::KeepsRate, 9600},
     SetupOutcome::Refused, ReceiverMaker::MediaTek, 38400, 1000, kRmcGga},
    {"u-blox keeping its fix rate", {ReceiverKind::Ublox, ReceiverTemper::KeepsRate, 9600}, SetupOutcome::Refused,
     ReceiverMaker::Ublox, 38400, 1000, kRmcGga},
    {"a receiver that ignores everything", {ReceiverKind::Deaf, ReceiverTemper::Obliging, 9600},
     SetupOutcome::Unknown, ReceiverMaker::Unknown, 9600, 1000, kMediaTekDefault},
};

TEST(ReceiverSetup, LeavesEachReceiverAsItsAnswersAllow) {
    for (const SetupCase& c : kSetupCases) {
        SCOPED_TRACE(c.name);
        SimulatedReceiver receiver(c.receiver);
        SetupLine line(receiver, c.receiver.baud);
        line.Open();
        // Runs the full 15 s even if the set-up is decided sooner, so that the last second holds
        // the final fix rate: 1000 / 100 = 10 RMC sentences.
        line.RunUntil(kDecidedWithinMs);
        ReceiverSetup& setup = line.Setup();
        EXPECT_EQ(c.outcome, setup.Outcome());
        EXPECT_EQ(c.maker, setup.Maker());
        EXPECT_FALSE(setup.Busy());
        EXPECT_EQ(c.portBaud, line.PortBaud());
        EXPECT_EQ(c.portBaud, setup.Baud());
        if (!c.receiver.usb) {
            EXPECT_EQ(receiver.Baud(), line.PortBaud()) << "the port reads the receiver";
        }
        EXPECT_EQ(c.fixIntervalMs, receiver.FixIntervalMs());
        EXPECT_EQ(c.types, receiver.Types());
        // Every fix the receiver sends arrives, readable.
        EXPECT_EQ(1000 / c.fixIntervalMs, line.RmcLastSecond());
    }
}

// Nothing the set-up sends stores a setting: a restart of the receiver
// undoes it all.
TEST(ReceiverSetup, SendsOnlyPollsAndSettingsThatARestartUndoes) {
    // UBX commands are compared by class and id, PMTK ones by the three digits after the prefix,
    // so PMTK314 with its list of values is looked up as 314. A new command that the set-up sends
    // in these cases fails here until it is listed, and it may be listed only if a restart undoes
    // it.
    const std::set<std::string> undone{"UBX 0A 04", "UBX 06 01", "UBX 06 00", "UBX 06 08"};
    const std::set<std::string> pmtkUndone{"605", "314", "251", "220"};
    for (const SetupCase& c : kSetupCases) {
        SCOPED_TRACE(c.name);
        SimulatedReceiver receiver(c.receiver);
        SetupLine line(receiver, c.receiver.baud);
        line.Open();
        line.RunUntil(kDecidedWithinMs);
        for (const std::string& command : receiver.Heard()) {
            if (command.rfind("PMTK", 0) == 0) EXPECT_TRUE(pmtkUndone.count(command.substr(4, 3))) << command;
            else EXPECT_TRUE(undone.count(command)) << command;
        }
    }
}

TEST(ReceiverSetup, IsBusyUntilDecidedAndWritesNothingAfterwards) {
    for (const SetupCase& c : kSetupCases) {
        SCOPED_TRACE(c.name);
        SimulatedReceiver receiver(c.receiver);
        SetupLine line(receiver, c.receiver.baud);
        EXPECT_FALSE(line.Setup().Busy()) << "before the port opens";
        line.Open();
        EXPECT_TRUE(line.Setup().Busy());
        EXPECT_EQ(SetupOutcome::Running, line.Setup().Outcome());
        line.RunUntil(kDecidedWithinMs);
        const size_t written = line.Written().size();
        // Another 15 s after the decision must add nothing: a late command could change a receiver
        // that is already in use.
        line.RunUntil(2 * kDecidedWithinMs);
        EXPECT_EQ(written, line.Written().size());
    }
}

// A set-up driven by hand: the sentences and frames a test gives it.
struct HandFed {
    ReceiverSetup setup{9600};
    int64_t nowMs = 0;
    // Holds the answer to the last call only: the methods below clear it first, so an empty write
    // means that this call sent nothing.
    SetupStep step;

    HandFed() { setup.Start(nowMs, step); }
    void Sentence(const std::string& body) {
        step = {};
        std::string sentence = NmeaWithChecksum(body);
        sentence.resize(sentence.size() - 2);  // without CR LF
        // The clock goes on 10 ms with each call, so each counts as a later read. A test that
        // needs the same moment twice calls setup directly.
        setup.Sentence(sentence, nowMs += 10, step);
    }
    void Bytes(const std::string& bytes) {
        step = {};
        setup.Bytes(bytes, nowMs += 10, step);
    }
    void TickAt(int64_t ms) {
        step = {};
        setup.Tick(nowMs = ms, step);
    }
};

TEST(ReceiverSetup, RecognisesReceiversThatAnnounceThemselves) {
    struct Case {
        const char* name;
        std::string bytes;  // a sentence's body, or UBX bytes
        ReceiverMaker maker;
    };
    const Case cases[] = {
        {"MediaTek's firmware answer", "PMTK705,AXN_2.31_3339_13101700,5632,PA6H,1.0", ReceiverMaker::MediaTek},
        {"MediaTek's power-up text", "PMTK011,MTKGPS", ReceiverMaker::MediaTek},
        {"MediaTek's start-up message", "PMTK010,001", ReceiverMaker::MediaTek},
        {"u-blox's power-up text", "GPTXT,01,01,02,u-blox ag - www.u-blox.com", ReceiverMaker::Ublox},
        {"u-blox's text from a GNSS talker", "GNTXT,01,01,02,u-blox AG - www.u-blox.com", ReceiverMaker::Ublox},
        {"u-blox's version", UbxFrameBytes({kUbxClassMon, kUbxMonVer, std::string(40, 'x')}), ReceiverMaker::Ublox},
        {"another receiver's text", "GPTXT,01,01,02,ANTSTATUS=OK", ReceiverMaker::Unknown},
        {"a position", "GPRMC,084200.000,A,5020.1360,N,00656.8500,E,0.00,0.00,171226,,,A", ReceiverMaker::Unknown},
        // A port that echoes what is written is no receiver.
        {"our own u-blox poll", UbxFrameBytes({kUbxClassMon, kUbxMonVer, ""}), ReceiverMaker::Unknown},
        {"our own MediaTek poll", "PMTK605", ReceiverMaker::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandFed fed;
        // Both sides are char, so this works whether char is signed or not; a signed char would
        // never equal the int 0xB5.
        if (c.bytes[0] == '\xB5') fed.Bytes(c.bytes);
        else fed.Sentence(c.bytes);
        EXPECT_EQ(c.maker, fed.setup.Maker());
        EXPECT_EQ(c.maker != ReceiverMaker::Unknown, !fed.step.write.empty()) << "the first setting goes out at once";
        // The rest is for receivers not recognised. The set-up has been waiting since 0 ms: the
        // tick at 3750 still finds it running, the one at 4000 ends it.
        if (c.maker != ReceiverMaker::Unknown) continue;
        fed.TickAt(3750);
        EXPECT_EQ(SetupOutcome::Running, fed.setup.Outcome()) << "a few seconds to answer";
        fed.TickAt(4000);
        EXPECT_EQ(SetupOutcome::Unknown, fed.setup.Outcome());
    }
}

TEST(ReceiverSetup, TakesOnlyTheAcknowledgementOfTheCommandSent) {
    struct Case {
        const char* name;
        std::string sentence;  // after PMTK314 went out to a MediaTek at 9600 Bd
        SetupOutcome outcome;
        const char* next;      // the command sent next, or nothing
    };
    // The text ends in two checksum digits, CR and LF, so the digits start 4 from the end. They
    // are 36 for this body; 00 makes them wrong while the answer still reads as done.
    std::string wrongChecksum = NmeaWithChecksum("PMTK001,314,3");
    wrongChecksum.replace(wrongChecksum.size() - 4, 2, "00");
    // Only 3 means done; 0, 1 and 2 end the set-up as refused. An answer to 220 leaves PMTK314
    // waiting, and 3140 shows that the whole number must match, not just its first three digits.
    const Case cases[] = {
        {"done", "PMTK001,314,3", SetupOutcome::Running, "$PMTK251,38400*"},
        {"action failed", "PMTK001,314,2", SetupOutcome::Refused, ""},
        {"unsupported", "PMTK001,314,1", SetupOutcome::Refused, ""},
        {"invalid", "PMTK001,314,0", SetupOutcome::Refused, ""},
        {"another command's", "PMTK001,220,3", SetupOutcome::Running, ""},
        {"a command that starts alike", "PMTK001,3140,3", SetupOutcome::Running, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandFed fed;
        fed.Sentence("PMTK011,MTKGPS");
        ASSERT_NE(std::string::npos, fed.step.write.find("$PMTK314,"));
        fed.Sentence(c.sentence);
        EXPECT_EQ(c.outcome, fed.setup.Outcome());
        EXPECT_EQ(c.next, fed.step.write.substr(0, std::string(c.next).size()));
        // The port's new rate comes in the same step as the command that asks for it; 0 leaves the
        // port alone.
        EXPECT_EQ(*c.next ? 38400 : 0, fed.step.baud);
    }
    HandFed fed;
    fed.Sentence("PMTK011,MTKGPS");
    fed.step = {};
    // Given to setup directly, since HandFed::Sentence would put a right checksum on it.
    fed.setup.Sentence(wrongChecksum.substr(0, wrongChecksum.size() - 2), 20, fed.step);
    EXPECT_EQ(SetupOutcome::Running, fed.setup.Outcome()) << "a wrong checksum is no answer";
    EXPECT_EQ("", fed.step.write);
}

TEST(ReceiverSetup, TakesOnlyTheUbxAcknowledgementOfTheCommandSent) {
    // The payload of an acknowledgement is the class and id of the command it answers, so this can
    // answer any command, or none when the payload is empty.
    const auto ack = [](uint8_t id, std::string acked) { return UbxFrameBytes({kUbxClassAck, id, acked}); };
    const std::string cfgMsg{static_cast<char>(kUbxClassCfg), static_cast<char>(kUbxCfgMsg)};
    const std::string cfgRate{static_cast<char>(kUbxClassCfg), static_cast<char>(kUbxCfgRate)};
    struct Case {
        const char* name;
        std::string frame;  // after the first CFG-MSG went out
        SetupOutcome outcome;
        bool nextSent;
    };
    const Case cases[] = {
        {"ACK-ACK", ack(kUbxAckAck, cfgMsg), SetupOutcome::Running, true},
        {"ACK-NAK", ack(kUbxAckNak, cfgMsg), SetupOutcome::Refused, false},
        {"another command's ACK-ACK", ack(kUbxAckAck, cfgRate), SetupOutcome::Running, false},
        {"another command's ACK-NAK", ack(kUbxAckNak, cfgRate), SetupOutcome::Running, false},
        {"an ACK without the command", ack(kUbxAckAck, ""), SetupOutcome::Running, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandFed fed;
        fed.Bytes(UbxFrameBytes({kUbxClassMon, kUbxMonVer, std::string(40, 'x')}));
        // The length 3 is needed for the NUL in the middle. Finding the frame at 0 shows that it
        // is the first thing written.
        ASSERT_EQ(0u, fed.step.write.find(UbxFrameBytes({kUbxClassCfg, kUbxCfgMsg, std::string("\xF0\x00\x01", 3)})));
        fed.Bytes(c.frame);
        EXPECT_EQ(c.outcome, fed.setup.Outcome());
        EXPECT_EQ(c.nextSent, fed.step.write.find("\xB5\x62\x06\x01") == 0);
    }
}

// Sentences still in the read that carried the acknowledgement came at the
// old rate: they do not show that the receiver took the new one.
TEST(ReceiverSetup, ANewBaudRateIsShownOnlyByALaterRead) {
    HandFed fed;
    fed.Sentence("PMTK011,MTKGPS");
    fed.Sentence("PMTK001,314,3");
    ASSERT_EQ(38400, fed.step.baud);
    const int64_t switchedAt = fed.nowMs;
    fed.step = {};
    std::string sentence = NmeaWithChecksum("GPRMC,084200.000,A,5020.1360,N,00656.8500,E,0.00,0.00,171226,,,A");
    // Fed at the moment of the switch, 20 ms after the start, so it counts as part of the read
    // with the acknowledgement. If it were taken as proof, the fix rate command would go out at a
    // baud rate the receiver may not have taken.
    fed.setup.Sentence(sentence.substr(0, sentence.size() - 2), switchedAt, fed.step);
    EXPECT_EQ("", fed.step.write) << "the rate command waits";
    // Nothing has come in a later read, so 3 s after the switch, at 3020 ms, the set-up gives up
    // on the new rate.
    fed.TickAt(switchedAt + 3000);
    EXPECT_EQ(SetupOutcome::NoAnswer, fed.setup.Outcome());
    EXPECT_EQ(9600, fed.step.baud) << "the port goes back";
    EXPECT_EQ(9600, fed.setup.Baud());
}

}  // namespace
}  // namespace lapwatch
