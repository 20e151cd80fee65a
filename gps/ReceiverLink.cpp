#include "gps/ReceiverLink.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace lapwatch {
namespace {

constexpr int kBaudRates[] = {4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

}  // namespace

int NextBaudRate(int baud) {
    const int* next = std::upper_bound(std::begin(kBaudRates), std::end(kBaudRates), baud);
    return next == std::end(kBaudRates) ? kBaudRates[0] : *next;
}

ReceiverLink::ReceiverLink(int baud, bool setup)
    : m_configuredBaud(baud), m_setupOn(setup), m_baud(baud), m_goodBaud(baud) {}

void ReceiverLink::Opened(GpsLinkStatus::PortState result, int64_t nowMs, bool sessionRunning, LinkStep& step) {
    m_port = result;
    if (result != GpsLinkStatus::Open) return;
    m_splitter = NmeaSplitter();
    m_lastByteMs = m_lastGoodMs = nowMs;
    m_heard = m_silent = m_hunting = false;
    // A receiver plugged back may have lost what it was told: the state
    // claims no set-up that did not run on this opening.
    m_setup.reset();
    if (!m_setupOn || sessionRunning) return;
    m_setup.emplace(m_baud);
    SetupStep setupStep;
    m_setup->Start(nowMs, setupStep);
    Follow(setupStep, step);
}

// The port reopens at the last rate that brought sentences; a receiver
// plugged back starts at its own rate, not the set-up's.
void ReceiverLink::Closed() {
    m_port = GpsLinkStatus::Missing;
    if (m_baudBeforeSetup) m_goodBaud = std::exchange(m_baudBeforeSetup, 0);
    m_baud = m_goodBaud;
}

void ReceiverLink::Read(std::string_view bytes, int64_t nowMs, LinkStep& step) {
    if (m_port != GpsLinkStatus::Open) return;
    // Bytes after a silence start afresh: a receiver just plugged in or
    // woken begins in the middle of a sentence.
    if (!bytes.empty() && SilentAt(nowMs)) m_lastGoodMs = nowMs;
    if (!bytes.empty()) m_lastByteMs = nowMs;
    SetupStep setupStep;
    std::string sentence;
    for (std::string_view rest = bytes; m_splitter.Next(rest, sentence);) {
        const bool valid = HasValidChecksum(sentence);
        if (valid) {
            m_lastGoodMs = nowMs;
            m_heard = true;
            if (m_hunting) m_foundBaud = m_baud;
            m_hunting = false;
            m_goodBaud = m_baud;
        }
        if (m_setup && valid) {
            m_setup->Sentence(sentence, nowMs, setupStep);
            Follow(setupStep, step);
        }
        step.sentences.push_back(sentence);
    }
    if (m_setup) {
        if (!bytes.empty()) {
            m_setup->Bytes(bytes, nowMs, setupStep);
            Follow(setupStep, step);
        }
        m_setup->Tick(nowMs, setupStep);
        Follow(setupStep, step);
    }
    Judge(nowMs, step);
}

// No byte for a while is silence. Bytes without a valid sentence for as long
// start the hunt, which then goes on, a rate each while, until sentences come:
// at some wrong rates a receiver's bytes vanish in framing errors.
void ReceiverLink::Judge(int64_t nowMs, LinkStep& step) {
    m_silent = SilentAt(nowMs);
    if (nowMs - m_lastGoodMs < kLinkJudgedAfterMs || (m_setup && m_setup->Busy())) return;
    if (!m_hunting && m_silent) return;
    m_hunting = true;
    TryNextRate(nowMs, step);
}

void ReceiverLink::TryNextRate(int64_t nowMs, LinkStep& step) {
    m_baud = NextBaudRate(m_baud);
    step.baud = m_baud;
    m_lastGoodMs = nowMs;
    m_splitter = NmeaSplitter();
}

// The set-up's writes go out in order, each once: the step is emptied for the
// set-up's next call. A rate it asks for is the port's from then on.
void ReceiverLink::Follow(SetupStep& setupStep, LinkStep& step) {
    step.write += setupStep.write;
    if (setupStep.baud != 0) {
        if (!m_baudBeforeSetup) m_baudBeforeSetup = m_goodBaud;
        m_baud = m_goodBaud = step.baud = setupStep.baud;
        m_foundBaud = 0;
    }
    setupStep = SetupStep{};
}

GpsLinkStatus ReceiverLink::Status() const {
    GpsLinkStatus status;
    status.port = m_port;
    if (m_port == GpsLinkStatus::Open) {
        status.silent = m_silent;
        status.notNmea = m_hunting && !m_silent;
        if (!m_heard && !status.silent && !status.notNmea) status.port = GpsLinkStatus::Opening;
    }
    status.foundBaud = m_foundBaud == m_configuredBaud ? 0 : m_foundBaud;
    if (m_setup) {
        status.setup = m_setup->Outcome();
        status.maker = m_setup->Maker();
    }
    return status;
}

}  // namespace lapwatch
