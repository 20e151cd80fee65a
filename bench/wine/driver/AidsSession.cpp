#include "AidsSession.h"

#include "bench/EveryAidSession.h"
#include "Clock.h"
#include "Layout.h"
#include "Subjects.h"
#include "Window.h"

namespace lapwatch::bench {

using namespace uitest;

namespace {

constexpr double kIdleStepMs = 5;
constexpr double kLockOpensMs = 5000;

// Idles in short steps until the condition holds; false if the deadline passed.
bool IdleUntil(const SessionHooks& hooks, double deadlineMs, const std::function<bool()>& condition) {
    while (!condition()) {
        if (NowMs() >= deadlineMs) return false;
        hooks.idle(NowMs() + kIdleStepMs);
    }
    return true;
}

// With the lock on, a press before its time is refused. The lock is switched
// off for the press, as the operator's check box does, and on again after it;
// the tick that follows the click lifts the refusal and empties the read-out.
// The reference has no lock and takes the press as it is.
bool PressPastKeyLock(Subject& subject, const SessionHooks& hooks) {
    if (subject.Spec().kind == Kind::Stopwatch) {
        ClickButton(subject.Window(), kIdKeyLock);
        if (!IdleUntil(hooks, NowMs() + kLockOpensMs, [&] { return ServerText(subject.Window(), kIdKeyLockReadout).empty(); }))
            return false;
    }
    subject.PressSpace();
    if (subject.Spec().kind == Kind::Stopwatch) ClickButton(subject.Window(), kIdKeyLock);
    return true;
}

}  // namespace

bool RunAidsSession(Subject& subject, const SessionHooks& hooks) {
    if (!subject.Start() || !subject.WaitForMainWindow()) return false;
    hooks.idle(NowMs() + kSettleMs);
    subject.PressSpace();  // the session and its intro lap start
    hooks.idle(NowMs() + kSettleMs);
    if (!PressPastKeyLock(subject, hooks)) return false;  // set time 1 starts
    const double begin = NowMs();
    hooks.mark("begin");
    hooks.idle(begin + kSetTimeMs);
    if (!PressPastKeyLock(subject, hooks)) return false;  // lap 1A starts
    hooks.idle(begin + 2 * kSetTimeMs);
    hooks.mark("end");
    return subject.Close();
}

}  // namespace lapwatch::bench
