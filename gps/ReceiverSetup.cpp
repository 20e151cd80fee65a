#include "gps/ReceiverSetup.h"

#include <iterator>

#include "gps/Nmea.h"

namespace lapwatch {
namespace {

constexpr int kTargetHz = 10;
constexpr int kFixIntervalMs = 1000 / kTargetHz;
// An RMC and a GGA of one fix with CR LF, as receivers send them.
constexpr int kFixBytes = 150;
// The rates tried when the line is too slow, the lowest that carries first.
constexpr int kRaisedBauds[] = {19200, 38400, 57600, 115200};

constexpr int64_t kRecogniseWithinMs = 4000;
constexpr int64_t kPollAgainMs = 1000;  // a poll may be lost in a sentence the receiver is sending
constexpr int64_t kAnswerWithinMs = 2000;
constexpr int64_t kNewBaudWithinMs = 3000;
// The rate is counted after the receiver has had time to change it.
constexpr int64_t kRateSettleMs = 1000;
constexpr int64_t kRateWindowMs = 2000;
// Reads come in bursts, so a few fixes may fall outside the window.
constexpr int kLeastRmcCounted = kTargetHz * kRateWindowMs / 1000 * 3 / 4;

// Ten bits a byte on the line (start, 8 data, stop); a quarter kept free
// for longer sentences and the receiver's own messages.
bool Carries(int baud, int hz) { return baud / 10 * 3 / 4 >= hz * kFixBytes; }

int BaudFor(int hz) {
    for (int baud : kRaisedBauds)
        if (Carries(baud, hz)) return baud;
    return kRaisedBauds[std::size(kRaisedBauds) - 1];
}

// "GPTXT,..." and "GNRMC,...": the type after the two letters of the talker.
bool IsType(std::string_view body, std::string_view type) {
    return body.size() > 2 + type.size() && body.substr(2, type.size()) == type && body[2 + type.size()] == ',';
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// MediaTek's answers to PMTK605 and its announcements at power-up; u-blox's
// text at power-up.
ReceiverMaker MakerOf(std::string_view body) {
    for (std::string_view mediaTek : {"PMTK705,", "PMTK011,", "PMTK010,"})
        if (StartsWith(body, mediaTek)) return ReceiverMaker::MediaTek;
    if (IsType(body, "TXT") && body.find("u-blox") != std::string_view::npos) return ReceiverMaker::Ublox;
    return ReceiverMaker::Unknown;
}

std::string Pmtk(const std::string& body) { return NmeaWithChecksum("PMTK" + body); }

std::string Ubx(uint8_t messageClass, uint8_t id, std::string payload = {}) {
    return UbxFrameBytes({messageClass, id, std::move(payload)});
}

std::string UbxKey(uint8_t messageClass, uint8_t id) {
    return {static_cast<char>(messageClass), static_cast<char>(id)};
}

// MON-VER's answer: software and hardware version, 30 and 10 bytes; its
// poll is empty.
constexpr size_t kVersionPayloadBytes = 40;

std::string Polls() { return NmeaWithChecksum("PMTK605") + Ubx(kUbxClassMon, kUbxMonVer); }

// CFG-PRT: the port's number, then the baud rate from byte 8.
constexpr size_t kPortPayloadBytes = 20;
constexpr uint8_t kUbxUsbPort = 3;  // no baud rate on USB
constexpr size_t kPortBaudOffset = 8;

}  // namespace

ReceiverSetup::ReceiverSetup(int baud) : m_baud(baud), m_baudBefore(baud) {}

void ReceiverSetup::Start(int64_t nowMs, SetupStep& step) {
    m_outcome = SetupOutcome::Running;
    m_maker = ReceiverMaker::Unknown;
    m_baudBefore = m_baud;
    m_plan.clear();
    m_scanner = UbxScanner();
    m_startMs = nowMs;
    Send({Polls(), Awaiting::Recognition, {}}, nowMs, step);
}

void ReceiverSetup::Sentence(std::string_view sentence, int64_t nowMs, SetupStep& step) {
    std::string_view body;
    if (m_outcome != SetupOutcome::Running || !NmeaBody(sentence, body)) return;
    switch (m_awaiting) {
        case Awaiting::Recognition:
            if (const ReceiverMaker maker = MakerOf(body); maker != ReceiverMaker::Unknown) Recognise(maker, nowMs, step);
            return;
        case Awaiting::PmtkAck: {
            // PMTK001,<command>,<flag>: 3 is done; 0 invalid, 1 unsupported, 2 failed.
            const std::string start = "PMTK001," + m_ackFor + ",";
            if (!StartsWith(body, start)) return;
            if (body.substr(start.size()) == "3") Next(nowMs, step);
            else GiveUp(SetupOutcome::Refused, step);
            return;
        }
        case Awaiting::NewBaud:
            // Only a later read was made at the new rate.
            if (nowMs > m_sentMs) Next(nowMs, step);
            return;
        case Awaiting::Rate:
            if (IsType(body, "RMC") && nowMs > m_deadlineMs - kRateWindowMs && nowMs <= m_deadlineMs) ++m_rmcCounted;
            return;
        case Awaiting::UbxAck:
        case Awaiting::UbxPort:
            return;
    }
}

void ReceiverSetup::Bytes(std::string_view bytes, int64_t nowMs, SetupStep& step) {
    if (m_outcome != SetupOutcome::Running) return;
    std::vector<UbxFrame> frames;
    m_scanner.Add(bytes, frames);
    for (const UbxFrame& frame : frames)
        if (m_outcome == SetupOutcome::Running) Frame(frame, nowMs, step);
}

void ReceiverSetup::Frame(const UbxFrame& frame, int64_t nowMs, SetupStep& step) {
    const std::string key = UbxKey(frame.messageClass, frame.id);
    const bool answersCommand =
        frame.messageClass == kUbxClassAck && frame.payload.size() == 2 && frame.payload == m_ackFor;
    switch (m_awaiting) {
        case Awaiting::Recognition:
            if (key == UbxKey(kUbxClassMon, kUbxMonVer) && frame.payload.size() >= kVersionPayloadBytes) Recognise(ReceiverMaker::Ublox, nowMs, step);
            return;
        case Awaiting::UbxAck:
            if (!answersCommand) return;
            if (frame.id == kUbxAckAck) Next(nowMs, step);
            else GiveUp(SetupOutcome::Refused, step);
            return;
        case Awaiting::UbxPort:
            if (answersCommand && frame.id == kUbxAckNak) {
                GiveUp(SetupOutcome::Refused, step);
            } else if (key == m_ackFor && frame.payload.size() == kPortPayloadBytes) {
                PlanUbloxBaud(frame.payload);
                Next(nowMs, step);
            }
            return;
        case Awaiting::NewBaud:
            if (nowMs > m_sentMs) Next(nowMs, step);
            return;
        case Awaiting::PmtkAck:
        case Awaiting::Rate:
            return;
    }
}

void ReceiverSetup::Tick(int64_t nowMs, SetupStep& step) {
    if (m_outcome != SetupOutcome::Running) return;
    if (m_awaiting == Awaiting::Recognition) {
        if (nowMs >= m_startMs + kRecogniseWithinMs) Finish(SetupOutcome::Unknown);
        else if (nowMs >= m_sentMs + kPollAgainMs) Send({Polls(), Awaiting::Recognition, {}}, nowMs, step);
    } else if (nowMs >= m_deadlineMs) {
        if (m_awaiting == Awaiting::Rate)
            Finish(m_rmcCounted >= kLeastRmcCounted ? SetupOutcome::Done : SetupOutcome::Refused);
        else
            GiveUp(SetupOutcome::NoAnswer, step);
    }
}

void ReceiverSetup::Recognise(ReceiverMaker maker, int64_t nowMs, SetupStep& step) {
    m_maker = maker;
    if (maker == ReceiverMaker::MediaTek) PlanMediaTek();
    else PlanUblox();
    Next(nowMs, step);
}

// PMTK314's fields: GLL, RMC, VTG, GGA, GSA, GSV, then sentences of no use
// here; 1 sends one each fix. PMTK251 is not acknowledged at the old rate:
// sentences at the new one confirm it.
void ReceiverSetup::PlanMediaTek() {
    m_plan.push_back({Pmtk("314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"), Awaiting::PmtkAck, "314"});
    if (!Carries(m_baud, kTargetHz)) {
        const int baud = BaudFor(kTargetHz);
        m_plan.push_back({Pmtk("251," + std::to_string(baud)), Awaiting::NewBaud, {}, baud});
    }
    m_plan.push_back({Pmtk("220," + std::to_string(kFixIntervalMs)), Awaiting::PmtkAck, "220"});
}

// CFG-MSG with three bytes sets a sentence's rate on the port it comes in on.
// The port is polled to keep its other settings when its baud rate is raised.
// CFG-RATE: measurement interval, fixes per measurement, UTC as time reference.
void ReceiverSetup::PlanUblox() {
    const std::pair<UbxNmeaId, char> rates[] = {{kUbxGga, 1}, {kUbxRmc, 1}, {kUbxGll, 0},
                                                {kUbxGsa, 0}, {kUbxGsv, 0}, {kUbxVtg, 0}};
    for (const auto& [id, rate] : rates)
        m_plan.push_back({Ubx(kUbxClassCfg, kUbxCfgMsg, {static_cast<char>(kUbxClassNmea), static_cast<char>(id), rate}),
                          Awaiting::UbxAck, UbxKey(kUbxClassCfg, kUbxCfgMsg)});
    m_plan.push_back({Ubx(kUbxClassCfg, kUbxCfgPrt), Awaiting::UbxPort, UbxKey(kUbxClassCfg, kUbxCfgPrt)});
    std::string rate(6, '\0');
    SetUbxField(rate, 0, 2, kFixIntervalMs);
    SetUbxField(rate, 2, 2, 1);
    SetUbxField(rate, 4, 2, 0);
    m_plan.push_back({Ubx(kUbxClassCfg, kUbxCfgRate, rate), Awaiting::UbxAck, UbxKey(kUbxClassCfg, kUbxCfgRate)});
}

void ReceiverSetup::PlanUbloxBaud(const std::string& portPayload) {
    if (static_cast<uint8_t>(portPayload[0]) == kUbxUsbPort || Carries(m_baud, kTargetHz)) return;
    const int baud = BaudFor(kTargetHz);
    std::string payload = portPayload;
    SetUbxField(payload, kPortBaudOffset, 4, static_cast<uint32_t>(baud));
    m_plan.insert(m_plan.begin(), {Ubx(kUbxClassCfg, kUbxCfgPrt, payload), Awaiting::NewBaud, {}, baud});
}

void ReceiverSetup::Next(int64_t nowMs, SetupStep& step) {
    if (m_plan.empty()) {
        m_awaiting = Awaiting::Rate;
        m_rmcCounted = 0;
        m_deadlineMs = nowMs + kRateSettleMs + kRateWindowMs;
        return;
    }
    const Command command = m_plan.front();
    m_plan.erase(m_plan.begin());
    Send(command, nowMs, step);
}

void ReceiverSetup::Send(const Command& command, int64_t nowMs, SetupStep& step) {
    step.write += command.bytes;
    if (command.baud) step.baud = m_baud = command.baud;
    m_awaiting = command.awaiting;
    m_ackFor = command.ackFor;
    m_sentMs = nowMs;
    m_deadlineMs = nowMs + (command.awaiting == Awaiting::NewBaud ? kNewBaudWithinMs : kAnswerWithinMs);
}

void ReceiverSetup::Finish(SetupOutcome outcome) {
    m_outcome = outcome;
    m_plan.clear();
}

// Nothing more is sent. Where nothing came at a new baud rate, the receiver
// did not take it: the port goes back to the rate it answered at.
void ReceiverSetup::GiveUp(SetupOutcome outcome, SetupStep& step) {
    if (m_awaiting == Awaiting::NewBaud) step.baud = m_baud = m_baudBefore;
    Finish(outcome);
}

SetupOutcome ReceiverSetup::Outcome() const { return m_outcome; }
ReceiverMaker ReceiverSetup::Maker() const { return m_maker; }
int ReceiverSetup::Baud() const { return m_baud; }
bool ReceiverSetup::Busy() const { return m_outcome == SetupOutcome::Running; }

}  // namespace lapwatch
