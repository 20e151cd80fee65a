#pragma once
// Receivers that a set-up talks to, answering as their makers' protocol
// descriptions say: a MediaTek one (PMTK commands, $PMTK001 acknowledgements),
// a u-blox one (UBX frames, ACK-ACK and ACK-NAK) and a deaf one that ignores
// everything. Each sends its sentences on a simulated clock, no more than its
// baud rate carries, and a port at another baud rate reads only garbage from
// it and is not heard by it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gps/Nmea.h"
#include "gps/ReceiverSetup.h"
#include "gps/Ubx.h"

namespace lapwatch::test {

enum class ReceiverKind { MediaTek, Ublox, Deaf };

// How a known receiver takes the commands after it has answered the poll.
enum class ReceiverTemper {
    Obliging,   // does what it is told
    Refusing,   // refuses every setting
    Mute,       // answers the poll, then nothing
    KeepsBaud,  // acknowledges everything but stays at its baud rate
    KeepsRate,  // acknowledges everything but stays at its fix rate
};

struct ReceiverTraits {
    ReceiverKind kind = ReceiverKind::MediaTek;
    ReceiverTemper temper = ReceiverTemper::Obliging;
    int baud = 9600;
    bool usb = false;  // a u-blox on its own USB port: any baud rate reads it
    int64_t wakesAtMs = 0;  // still starting up before: sends its sentences, hears nothing
};

class SimulatedReceiver {
public:
    explicit SimulatedReceiver(const ReceiverTraits& traits);

    // Bytes the port writes at its baud rate.
    void Hear(std::string_view bytes, int portBaud, int64_t nowMs);
    // What the receiver has sent up to nowMs, as the port reads it at its rate.
    std::string Send(int64_t nowMs, int portBaud);

    int Baud() const { return m_baud; }
    int FixIntervalMs() const { return m_fixIntervalMs; }
    // The sentence types it sends each fix ("RMC", "GGA", ...), in its order.
    std::vector<std::string> Types() const;
    // Every command it heard: a PMTK sentence's body, or "UBX cc ii" in hex.
    const std::vector<std::string>& Heard() const { return m_heard; }

private:
    bool Understands(int portBaud) const { return m_traits.usb || portBaud == m_baud; }
    void HearPmtk(std::string_view body);
    void HearUbx(const UbxFrame& frame);
    void AckPmtk(std::string_view command, char flag);
    void AckUbx(const UbxFrame& frame, bool done);
    std::string Fix(int64_t atMs) const;
    std::string PortPayload() const;

    ReceiverTraits m_traits;
    int m_baud;
    int m_fixIntervalMs = 1000;
    bool m_sends[6];  // by PMTK314's order: GLL, RMC, VTG, GGA, GSA, GSV
    std::string m_heardText;
    UbxScanner m_scanner;
    std::string m_replies;  // sent with the next bytes
    std::vector<std::string> m_heard;
    int64_t m_nextFixMs = 0;
    int64_t m_lastSendMs = 0;
    double m_budgetBytes = 0;  // what the line can take now
};

// The port of a program and a simulated receiver, joined by a line that
// delivers what the receiver sends every 50 ms of simulated time, and a
// ReceiverSetup run on it as the reader would run it.
class SetupLine {
public:
    SetupLine(SimulatedReceiver& receiver, int portBaud);

    void Open();  // the port opens: the set-up starts
    void RunUntil(int64_t ms);
    ReceiverSetup& Setup() { return m_setup; }
    int PortBaud() const { return m_portBaud; }
    int64_t Now() const { return m_nowMs; }
    // RMC sentences with a valid checksum the port read in the last second.
    int RmcLastSecond() const;
    // Everything the set-up wrote, in order.
    const std::string& Written() const { return m_written; }

private:
    void Apply(const SetupStep& step);

    SimulatedReceiver& m_receiver;
    ReceiverSetup m_setup;
    int m_portBaud;
    int64_t m_nowMs = 0;
    NmeaSplitter m_splitter;
    std::vector<int64_t> m_rmcAtMs;
    std::string m_written;
};

}  // namespace lapwatch::test
