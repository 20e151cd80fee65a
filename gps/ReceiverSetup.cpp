/*
 * Times the set-up from the port's opening: Off before Start, Running after it, Unknown once the
 * wait has run out. Sentence and Bytes pass only their time on to Tick, and the step comes back
 * empty, asking for no write and no rate change.
 */
#include "gps/ReceiverSetup.h"

namespace lapwatch {
namespace {

// No receiver is recognised yet: after this long the set-up says so.
constexpr int64_t kRecogniseMs = 3000;

}  // namespace

ReceiverSetup::ReceiverSetup(int baud) : m_baud(baud) {}

void ReceiverSetup::Start(int64_t nowMs, SetupStep& step) {
    step = {};
    m_startMs = nowMs;
    m_started = true;
    m_gaveUp = false;
}

void ReceiverSetup::Sentence(std::string_view, int64_t nowMs, SetupStep& step) { Tick(nowMs, step); }

void ReceiverSetup::Bytes(std::string_view, int64_t nowMs, SetupStep& step) { Tick(nowMs, step); }

void ReceiverSetup::Tick(int64_t nowMs, SetupStep& step) {
    step = {};
    // Started at 1000, it gives up at the first call from 4000 on; only another Start clears that.
    if (m_started && nowMs - m_startMs >= kRecogniseMs) m_gaveUp = true;
}

SetupOutcome ReceiverSetup::Outcome() const {
    if (!m_started) return SetupOutcome::Off;
    return m_gaveUp ? SetupOutcome::Unknown : SetupOutcome::Running;
}

ReceiverMaker ReceiverSetup::Maker() const { return ReceiverMaker::Unknown; }

int ReceiverSetup::Baud() const { return m_baud; }

bool ReceiverSetup::Busy() const { return false; }

}  // namespace lapwatch
