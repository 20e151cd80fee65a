#pragma once
// Setting up a receiver that announces itself: recognised by its replies, asked
// for the highest rate it and the baud rate carry, for RMC and GGA only.

#include <cstdint>
#include <string>
#include <string_view>

namespace lapwatch {

enum class ReceiverMaker { Unknown, MediaTek, Ublox };
enum class SetupOutcome { Off, Running, Done, Refused, NoAnswer, Unknown };  // Off: setup=0
struct SetupStep { std::string write; int baud = 0; };  // bytes to send; baud: switch the port after sending (0: keep)
class ReceiverSetup {
public:
    explicit ReceiverSetup(int baud);                          // the port's rate now
    void Start(int64_t nowMs, SetupStep& step);                // the port has just opened
    void Sentence(std::string_view sentence, int64_t nowMs, SetupStep& step);  // every complete NMEA sentence ($...*hh), without CR LF
    void Bytes(std::string_view bytes, int64_t nowMs, SetupStep& step);       // every raw byte read (for UBX frames)
    void Tick(int64_t nowMs, SetupStep& step);                 // at least every 250 ms
    SetupOutcome Outcome() const;
    ReceiverMaker Maker() const;
    int Baud() const;                                          // the rate the port must run at now
    bool Busy() const;                                         // the link must not hunt for a baud rate while true

private:
    int m_baud;
    int64_t m_startMs = 0;
    bool m_started = false;
    bool m_gaveUp = false;
};

}  // namespace lapwatch
