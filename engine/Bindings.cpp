/*
 * Builds the table that pairs control identifiers with the stopwatch members they show. A row
 * carries its kind of exchange and two member pointers, of which only the one for that kind is
 * set, so the kind has to be looked at before a pointer is followed. The pointers name members,
 * not a stopwatch, so a user of the table supplies the object to apply them to.
 */
#include "engine/Bindings.h"

#include "engine/RQZStopwatchDlg.h"

namespace lapwatch {
namespace {

using D = CRQZStopwatchDlg;

Binding Text(int id, const char* name, ReadoutText D::*member) {
    return {id, Exchange::Text, name, member, nullptr};
}
Binding Check(int id, const char* name, int D::*member) {
    return {id, Exchange::Check, name, nullptr, member};
}

}  // namespace

// One token makes both the name and the pointer, so the two cannot drift apart: m_strClock gives
// "m_strClock" and &D::m_strClock.
#define TEXT(id, member) Text(id, #member, &D::member)
#define CHECK(id, member) Check(id, #member, &D::member)

// In the order of the window's data exchange.
BindingTable MakeBindings(const ControlLayout& layout) {
    // The last row takes its identifier from the layout, 1102 with kStandardLayout and 1101 with
    // kLargePrintLayout; a fixed number would bind the flag to the bar itself in one of them.
    return {
        TEXT(kIdIntroLap, m_strIntroLap),
        TEXT(kIdSetTime1, m_strSetTime1),
        TEXT(kIdConfirm1A, m_strConfirm1A),
        TEXT(kIdConfirm2A, m_strConfirm2A),
        TEXT(kIdConfirm3A, m_strConfirm3A),
        TEXT(kIdConfirm1B, m_strConfirm1B),
        TEXT(kIdConfirm2B, m_strConfirm2B),
        TEXT(kIdConfirm3B, m_strConfirm3B),
        TEXT(kIdFuelLaps, m_strFuelLaps),
        TEXT(kIdSetTime2, m_strSetTime2),
        TEXT(kIdOutLap, m_strOutLap),
        TEXT(kIdPauseLabel, m_strPauseLabel),
        TEXT(kIdPenalty1A, m_strPenalty1A),
        TEXT(kIdPenalty1B, m_strPenalty1B),
        TEXT(kIdPenalty2A, m_strPenalty2A),
        TEXT(kIdPenalty2B, m_strPenalty2B),
        TEXT(kIdPenalty3A, m_strPenalty3A),
        TEXT(kIdPenalty3B, m_strPenalty3B),
        TEXT(kIdPenaltyTotal, m_strPenaltyTotal),
        TEXT(kIdDeviationTotal, m_strDeviationTotal),
        TEXT(kIdDeviation1A, m_strDeviation1A),
        TEXT(kIdDeviation1B, m_strDeviation1B),
        TEXT(kIdDeviation2A, m_strDeviation2A),
        TEXT(kIdDeviation2B, m_strDeviation2B),
        TEXT(kIdDeviation3A, m_strDeviation3A),
        TEXT(kIdDeviation3B, m_strDeviation3B),
        TEXT(kIdAvgSpeedTimed, m_strAvgSpeedTimed),
        TEXT(kIdTotalTime, m_strTotalTime),
        CHECK(kIdLogging, m_bLogging),
        CHECK(kIdSound, m_bSound),
        TEXT(kIdKeyLockReadout, m_strKeyLock),
        TEXT(kIdClock, m_strClock),
        TEXT(kIdCountdownReadout, m_strCountdown),
        CHECK(kIdCountdown, m_bCountdown),
        TEXT(kIdSecondsToTarget, m_strSecondsToTarget),
        TEXT(kIdAvgSpeedRoaming, m_strAvgSpeedRoaming),
        CHECK(kIdKeyLock, m_bKeyLock),
        Check(layout.secondsBarCheck, "m_bSecondsBar", &D::m_bSecondsBar),
    };
}

#undef TEXT
#undef CHECK

}  // namespace lapwatch
