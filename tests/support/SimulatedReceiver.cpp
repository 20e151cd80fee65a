/*
 * Plays a GPS receiver and the serial line to it on a clock that the caller moves. The receiver
 * takes PMTK or UBX commands, changes its sentences, baud rate and fix interval, and queues
 * replies that go out ahead of the fixes at the next Send. SetupLine joins it to the setup logic:
 * each step delivers what the receiver sent, then writes what the setup answered. When the two
 * baud rates do not match, commands go unheard and the receiver's bytes arrive garbled.
 */
#include "tests/support/SimulatedReceiver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace lapwatch::test {
namespace {

constexpr int kTypeCount = 6;
// The defaults, kUbxIds, m_sends and the bodies in Fix share this order, and PMTK314's fields are
// read in it, so a change here must be made in all of them.
constexpr const char* kTypes[kTypeCount] = {"GLL", "RMC", "VTG", "GGA", "GSA", "GSV"};
// The sentences a receiver sends before anyone changes them.
constexpr bool kMediaTekDefault[kTypeCount] = {false, true, true, true, true, true};
constexpr bool kUbloxDefault[kTypeCount] = {true, true, true, true, true, true};
// CFG-MSG's NMEA ids in the order above.
constexpr uint8_t kUbxIds[kTypeCount] = {kUbxGll, kUbxRmc, kUbxVtg, kUbxGga, kUbxGsa, kUbxGsv};
constexpr int kBauds[] = {4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
constexpr int64_t kDeliverEveryMs = 50;
// A multiple of kDeliverEveryMs, because RunUntil looks for ticks only at its own steps: every
// fifth one.
constexpr int64_t kTickEveryMs = 250;
constexpr int64_t kDayStartMs = (8 * 3600 + 42 * 60) * 1000LL;  // 08:42:00 UTC

bool IsBaud(int baud) { return std::find(std::begin(kBauds), std::end(kBauds), baud) != std::end(kBauds); }

std::string Hex(uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// What a port at the wrong baud rate makes of the bytes: never a '$' nor a
// UBX sync pair.
std::string Garbled(std::string bytes) {
    // The set top bit keeps each byte at 0x80 or above, out of reach of '$' (0x24) and of the
    // second sync byte (0x62): '$' becomes 0xFE.
    for (char& c : bytes) c = static_cast<char>((static_cast<uint8_t>(c) ^ 0x5A) | 0x80);
    return bytes;
}

// Empty fields are kept, so positions hold: "a,,b" gives three. Even an empty body gives one
// field, so fields[0] exists.
std::vector<std::string> Fields(std::string_view body) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t comma = body.find(',', start);
        fields.emplace_back(body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// 61250 ms after the start reads "084301.250".
std::string TimeOfDay(int64_t atMs) {
    const int64_t ms = kDayStartMs + atMs;
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d.%03d", static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                  static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
    return text;
}

}  // namespace

SimulatedReceiver::SimulatedReceiver(const ReceiverTraits& traits) : m_traits(traits), m_baud(traits.baud) {
    const bool* defaults = traits.kind == ReceiverKind::Ublox ? kUbloxDefault : kMediaTekDefault;
    std::copy(defaults, defaults + kTypeCount, m_sends);
}

std::vector<std::string> SimulatedReceiver::Types() const {
    std::vector<std::string> types;
    for (int type = 0; type < kTypeCount; ++type)
        if (m_sends[type]) types.push_back(kTypes[type]);
    return types;
}

// Text is kept between calls, so a command cut in two is heard once its line end arrives. The baud
// rate is checked once per call: commands behind a baud change in the same bytes are still heard.
void SimulatedReceiver::Hear(std::string_view bytes, int portBaud, int64_t nowMs) {
    if (m_traits.kind == ReceiverKind::Deaf || !Understands(portBaud) || nowMs < m_traits.wakesAtMs) return;
    std::vector<UbxFrame> frames;
    if (m_traits.kind == ReceiverKind::Ublox) m_scanner.Add(bytes, frames);
    for (const UbxFrame& frame : frames) HearUbx(frame);
    m_heardText += bytes;
    for (size_t end; (end = m_heardText.find("\r\n")) != std::string::npos; m_heardText.erase(0, end + 2)) {
        // The last '$' before the line end counts, which drops noise or a broken-off command ahead
        // of it. The body points into m_heardText, so the line is erased only after HearPmtk is
        // done.
        const size_t start = m_heardText.rfind('$', end);
        std::string_view body;
        if (start != std::string::npos && NmeaBody(std::string_view(m_heardText).substr(start, end - start), body) &&
            body.substr(0, 4) == "PMTK" && m_traits.kind == ReceiverKind::MediaTek)
            HearPmtk(body);
    }
}

void SimulatedReceiver::HearPmtk(std::string_view body) {
    // Noted before the temper is looked at, so refused and ignored commands are on record too.
    m_heard.emplace_back(body);
    const std::vector<std::string> fields = Fields(body);
    const std::string command = fields[0].substr(4);
    // Answered ahead of the temper checks: a mute or refusing receiver can still be identified.
    if (command == "605") {
        m_replies += NmeaWithChecksum("PMTK705,AXN_2.31_3339_13101700,5632,PA6H,1.0");
        return;
    }
    if (m_traits.temper == ReceiverTemper::Mute) return;
    if (m_traits.temper == ReceiverTemper::Refusing) return AckPmtk(command, '1');
    // The command itself and 19 values; only the first six are looked at, and anything but "0"
    // switches a sentence on.
    if (command == "314" && fields.size() == 20) {
        for (int type = 0; type < kTypeCount; ++type) m_sends[type] = fields[1 + type] != "0";
        return AckPmtk(command, '3');
    }
    if (command == "220" && fields.size() == 2) {
        const int interval = std::atoi(fields[1].c_str());
        if (interval < 100 || interval > 10000) return AckPmtk(command, '0');
        // KeepsRate still reports success, so only the spacing of the fixes shows that the
        // interval did not change.
        if (m_traits.temper != ReceiverTemper::KeepsRate) m_fixIntervalMs = interval;
        return AckPmtk(command, '3');
    }
    // Taken without an acknowledgement: the next bytes come at the new rate.
    if (command == "251" && fields.size() == 2 && IsBaud(std::atoi(fields[1].c_str()))) {
        // KeepsBaud says nothing either way; a rate outside kBauds falls through to the flag '1'
        // below.
        if (m_traits.temper != ReceiverTemper::KeepsBaud) m_baud = std::atoi(fields[1].c_str());
        return;
    }
    AckPmtk(command, '1');
}

void SimulatedReceiver::AckPmtk(std::string_view command, char flag) {
    m_replies += NmeaWithChecksum("PMTK001," + std::string(command) + "," + flag);
}

void SimulatedReceiver::HearUbx(const UbxFrame& frame) {
    m_heard.push_back("UBX " + Hex(frame.messageClass) + " " + Hex(frame.id));
    if (frame.messageClass == kUbxClassMon && frame.id == kUbxMonVer && frame.payload.empty()) {
        // Zeros pad the texts to fixed widths of 30, 10 and 30 bytes: 22 characters and 8 zeros
        // make the first.
        std::string version = std::string("ROM CORE 3.01 (107888)").append(8, '\0') + std::string("00080000").append(2, '\0');
        version += std::string("PROTVER=18.00").append(17, '\0');
        m_replies += UbxFrameBytes({kUbxClassMon, kUbxMonVer, version});
        return;
    }
    // A frame of another class gets no answer at all, while an unknown CFG message is refused at
    // the end.
    if (m_traits.temper == ReceiverTemper::Mute || frame.messageClass != kUbxClassCfg) return;
    if (m_traits.temper == ReceiverTemper::Refusing) return AckUbx(frame, false);
    const std::string& payload = frame.payload;
    if (frame.id == kUbxCfgMsg && payload.size() == 3 && static_cast<uint8_t>(payload[0]) == kUbxClassNmea) {
        const uint8_t* id = std::find(std::begin(kUbxIds), std::end(kUbxIds), static_cast<uint8_t>(payload[1]));
        if (id == std::end(kUbxIds)) return AckUbx(frame, false);
        // The place in kUbxIds is also the index into m_sends.
        m_sends[id - kUbxIds] = payload[2] != 0;
        return AckUbx(frame, true);
    }
    if (frame.id == kUbxCfgPrt && payload.empty()) {
        m_replies += UbxFrameBytes({kUbxClassCfg, kUbxCfgPrt, PortPayload()});
        return AckUbx(frame, true);
    }
    if (frame.id == kUbxCfgPrt && payload.size() == 20) {
        // The acknowledgement may come at either rate; this one comes at the new.
        AckUbx(frame, true);
        // AckUbx only queues, and Send goes by the rate of its own moment, hence the
        // acknowledgement at the new rate. Over USB the change is acknowledged but m_baud stays.
        if (m_traits.temper != ReceiverTemper::KeepsBaud && !m_traits.usb) m_baud = static_cast<int>(UbxField(payload, 8, 4));
        return;
    }
    if (frame.id == kUbxCfgRate && payload.size() == 6) {
        const int interval = static_cast<int>(UbxField(payload, 0, 2));
        // A second field of 0 would make the fix interval 0, and the loop in Send would never end.
        // Otherwise the two multiply: 100 and 2 give a fix every 200 ms.
        if (interval < 50 || UbxField(payload, 2, 2) == 0) return AckUbx(frame, false);
        if (m_traits.temper != ReceiverTemper::KeepsRate)
            m_fixIntervalMs = interval * static_cast<int>(UbxField(payload, 2, 2));
        return AckUbx(frame, true);
    }
    AckUbx(frame, false);
}

void SimulatedReceiver::AckUbx(const UbxFrame& frame, bool done) {
    const std::string acked{static_cast<char>(frame.messageClass), static_cast<char>(frame.id)};
    m_replies += UbxFrameBytes({kUbxClassAck, done ? kUbxAckAck : kUbxAckNak, acked});
}

// Port 1 (UART 1) or 3 (USB), 8N1, UBX and NMEA in and out.
std::string SimulatedReceiver::PortPayload() const {
    std::string payload(20, '\0');
    SetUbxField(payload, 0, 1, m_traits.usb ? 3 : 1);
    SetUbxField(payload, 4, 4, 0x08D0);
    // The same offset from which HearUbx reads a new rate.
    SetUbxField(payload, 8, 4, static_cast<uint32_t>(m_baud));
    SetUbxField(payload, 12, 2, 0x07);
    SetUbxField(payload, 14, 2, 0x03);
    return payload;
}

std::string SimulatedReceiver::Fix(int64_t atMs) const {
    const std::string time = TimeOfDay(atMs);
    const std::string bodies[kTypeCount] = {
        "GPGLL,5020.1360,N,00656.8500,E," + time + ",A,A",
        "GPRMC," + time + ",A,5020.1360,N,00656.8500,E,0.00,0.00,171226,,,A",
        "GPVTG,0.00,T,,M,0.00,N,0.00,K,A",
        "GPGGA," + time + ",5020.1360,N,00656.8500,E,1,08,0.9,300.0,M,47.0,M,,",
        "GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.5,0.9,1.2",
        "GPGSV,2,1,08,01,40,083,46,02,17,308,41,03,07,344,39,04,22,228,45",
    };
    std::string fix;
    for (int type = 0; type < kTypeCount; ++type)
        if (m_sends[type]) fix += NmeaWithChecksum(bodies[type]);
    return fix;
}

// A fix that does not fit what the line can take is lost, as a receiver's
// full output buffer loses it.
std::string SimulatedReceiver::Send(int64_t nowMs, int portBaud) {
    // Ten bits on the line for each byte: 9600 baud carries 0.96 bytes per ms, 48 in a step of 50
    // ms.
    const double bytesPerMs = m_baud / 10.0 / 1000.0;
    std::string bytes = m_replies;
    m_replies.clear();
    // Unused room adds up to one second's worth at most, 960 bytes at 9600 baud.
    m_budgetBytes = std::min(m_budgetBytes + (nowMs - m_lastSendMs) * bytesPerMs, m_baud / 10.0);
    m_lastSendMs = nowMs;
    for (; m_nextFixMs <= nowMs; m_nextFixMs += m_fixIntervalMs) {
        const std::string fix = Fix(m_nextFixMs);
        // The loop still moves m_nextFixMs on, so a lost fix is not sent later.
        if (!m_traits.usb && fix.size() > m_budgetBytes) continue;
        m_budgetBytes -= m_traits.usb ? 0 : fix.size();
        bytes += fix;
    }
    return Understands(portBaud) ? bytes : Garbled(bytes);
}

SetupLine::SetupLine(SimulatedReceiver& receiver, int portBaud)
    : m_receiver(receiver), m_setup(portBaud), m_portBaud(portBaud) {}

void SetupLine::Open() {
    SetupStep step;
    m_setup.Start(m_nowMs, step);
    Apply(step);
}

// Stops at the first step at or after ms: from 0, a call with 120 ends at 150.
void SetupLine::RunUntil(int64_t ms) {
    while (m_nowMs < ms) {
        m_nowMs += kDeliverEveryMs;
        SetupStep step;
        const std::string read = m_receiver.Send(m_nowMs, m_portBaud);
        m_setup.Bytes(read, m_nowMs, step);
        std::string_view rest = read;
        for (std::string sentence; m_splitter.Next(rest, sentence);) {
            m_setup.Sentence(sentence, m_nowMs, step);
            std::string_view body;
            // Skipping the two talker letters counts "GPRMC," and "GNRMC," alike.
            if (NmeaBody(sentence, body) && body.substr(2, 4) == "RMC,") m_rmcAtMs.push_back(m_nowMs);
        }
        if (m_nowMs % kTickEveryMs == 0) m_setup.Tick(m_nowMs, step);
        // One step gathers the answers to bytes, sentences and tick, so a new port rate first
        // applies to the next read.
        Apply(step);
    }
}

void SetupLine::Apply(const SetupStep& step) {
    m_written += step.write;
    // The bytes go out at the old rate before the port switches; otherwise the receiver would miss
    // the very command that changes its rate. A baud of 0 leaves the port as it is.
    m_receiver.Hear(step.write, m_portBaud, m_nowMs);
    if (step.baud) m_portBaud = step.baud;
}

int SetupLine::RmcLastSecond() const {
    // An arrival exactly 1000 ms old is left out, so a steady 10 Hz counts 10 and not 11.
    return static_cast<int>(std::count_if(m_rmcAtMs.begin(), m_rmcAtMs.end(),
                                          [&](int64_t at) { return at > m_nowMs - 1000; }));
}

}  // namespace lapwatch::test
