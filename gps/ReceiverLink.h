#pragma once
// What the reader's thread makes of the port: the opening's result, the bytes
// read and the clock go in; sentences for the window, a baud rate to switch
// the port to and bytes to write to it come out, and a status that says
// whether the receiver is there, silent, or sending what is not NMEA. A port
// whose bytes hold no sentence with a valid checksum is tried at the usual
// rates in turn; the rate that brings sentences is kept for the run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gps/Nmea.h"
#include "gps/ReceiverSetup.h"

namespace lapwatch {

// How long the port may give no byte, or bytes without a sentence, before it is said.
constexpr int64_t kLinkJudgedAfterMs = 2000;

struct GpsLinkStatus {
    // Opening: not tried yet, or open and nothing judged yet: no valid
    // sentence, and not yet long enough for silence or bytes without one.
    enum PortState { Opening, Missing, Taken, Open };
    PortState port = Opening;
    bool silent = false;   // open, and no byte for a while
    bool notNmea = false;  // bytes, but no sentence with a valid checksum: the rates are tried
    int foundBaud = 0;     // the rate the hunt found when it is not the configured one; 0: none
    SetupOutcome setup = SetupOutcome::Off;
    ReceiverMaker maker = ReceiverMaker::Unknown;

    bool operator==(const GpsLinkStatus& other) const {
        return port == other.port && silent == other.silent && notNmea == other.notNmea &&
               foundBaud == other.foundBaud && setup == other.setup && maker == other.maker;
    }
    bool operator!=(const GpsLinkStatus& other) const { return !(*this == other); }
};

// What the reader does after a call, in this order: hands the sentences to
// the window, writes the bytes, then switches the port's rate.
struct LinkStep {
    std::vector<std::string> sentences;  // complete, without their line end
    std::string write;
    int baud = 0;  // 0: keep
};

class ReceiverLink {
public:
    // baud: the configured rate; setup: set up a receiver that announces itself.
    ReceiverLink(int baud, bool setup);

    // The port's opening: Missing, Taken or Open (at Baud()). The set-up
    // starts at an opening while no session runs.
    void Opened(GpsLinkStatus::PortState result, int64_t nowMs, bool sessionRunning, LinkStep& step);
    // The port went away; it reopens at Baud().
    void Closed();
    // Bytes read, perhaps none: called at least every 250 ms while the port is open.
    void Read(std::string_view bytes, int64_t nowMs, LinkStep& step);

    GpsLinkStatus Status() const;
    // The rate to open the port at, or that it runs at now.
    int Baud() const { return m_baud; }

private:
    void Judge(int64_t nowMs, LinkStep& step);
    void TryNextRate(int64_t nowMs, LinkStep& step);
    void Follow(SetupStep& setupStep, LinkStep& step);
    bool SilentAt(int64_t nowMs) const { return nowMs - m_lastByteMs >= kLinkJudgedAfterMs; }

    const int m_configuredBaud;
    const bool m_setupOn;
    int m_baud;
    int m_goodBaud;  // the last rate that brought sentences: the port reopens at it
    int m_baudBeforeSetup = 0;  // while the set-up's rate is the port's
    int m_foundBaud = 0;  // the rate the hunt found; a rate the set-up chose is not shown as found
    GpsLinkStatus::PortState m_port = GpsLinkStatus::Opening;
    NmeaSplitter m_splitter;
    int64_t m_lastByteMs = 0;
    int64_t m_lastGoodMs = 0;  // the last valid sentence, or the start of the rate's try
    bool m_heard = false;  // a valid sentence since the opening
    bool m_silent = false;
    bool m_hunting = false;
    std::optional<ReceiverSetup> m_setup;
};

// The rate tried after baud: the next of the usual ones, from 4800 to 921600 and round again.
int NextBaudRate(int baud);

}  // namespace lapwatch
