#pragma once
// Sets a receiver of a known kind to the highest fix rate that it and the
// line can carry, 10 Hz where possible, with RMC and GGA only: recognises it
// at the port's opening, raises the baud rate first where the sentences
// would not fit, checks each acknowledgement and then the rate that arrives.
// Nothing goes to the receiver's permanent memory, so a restart undoes it.
// An unknown receiver, a refusal or no answer leaves the receiver as it is;
// a baud rate already changed is put back when the receiver no longer answers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gps/Ubx.h"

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
    // What the command sent last waits for.
    enum class Awaiting {
        Recognition,  // any sign of a known receiver
        PmtkAck,      // $PMTK001 for m_ackFor
        UbxAck,       // ACK-ACK or ACK-NAK for m_ackFor's class and id
        UbxPort,      // the answer to the CFG-PRT poll
        NewBaud,      // a sentence at the new baud rate
        Rate,         // RMC sentences counted until m_deadlineMs
    };
    // A command of the plan: its bytes, and what confirms it.
    struct Command {
        std::string bytes;
        Awaiting awaiting;
        std::string ackFor;  // PMTK: the command's number; UBX: class and id
        int baud = 0;        // the rate the port switches to after sending
    };

    void Recognise(ReceiverMaker maker, int64_t nowMs, SetupStep& step);
    void PlanMediaTek();
    void PlanUblox();
    void PlanUbloxBaud(const std::string& portPayload);
    void Next(int64_t nowMs, SetupStep& step);
    void Send(const Command& command, int64_t nowMs, SetupStep& step);
    void Finish(SetupOutcome outcome);
    void GiveUp(SetupOutcome outcome, SetupStep& step);
    void Frame(const UbxFrame& frame, int64_t nowMs, SetupStep& step);

    SetupOutcome m_outcome = SetupOutcome::Off;
    ReceiverMaker m_maker = ReceiverMaker::Unknown;
    int m_baud;
    int m_baudBefore;  // the port's rate before the set-up changed it
    Awaiting m_awaiting = Awaiting::Recognition;
    std::string m_ackFor;
    std::vector<Command> m_plan;  // still to send, the next first
    int64_t m_startMs = 0;
    int64_t m_sentMs = 0;      // of the command sent last
    int64_t m_deadlineMs = 0;  // for what m_awaiting waits for
    int m_rmcCounted = 0;
    UbxScanner m_scanner;
};

}  // namespace lapwatch
