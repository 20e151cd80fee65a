#include "engine/Bindings.h"

namespace lapwatch {
namespace {

using D = CRQZStopwatchDlg;

constexpr Binding Text(int id, const char* name, std::string D::*member) {
    return {id, Exchange::Text, name, member, nullptr};
}
constexpr Binding Check(int id, const char* name, int D::*member) {
    return {id, Exchange::Check, name, nullptr, member};
}

#define TEXT(id, member) Text(id, #member, &D::member)
#define CHECK(id, member) Check(id, #member, &D::member)

// In the order of the window's data exchange.
constexpr BindingTable MakeBindings(const ControlLayout& layout) {
    return {{
        TEXT(1008, m_strIntroLap),
        TEXT(1010, m_strSetTime1),
        TEXT(1012, m_strConfirm1A),
        TEXT(1014, m_strConfirm2A),
        TEXT(1016, m_strConfirm3A),
        TEXT(1020, m_strConfirm1B),
        TEXT(1022, m_strConfirm2B),
        TEXT(1024, m_strConfirm3B),
        TEXT(1049, m_strFuelLaps),
        TEXT(1018, m_strSetTime2),
        TEXT(1027, m_strOutLap),
        TEXT(1054, m_strPauseLabel),
        TEXT(1035, m_strPenalty1A),
        TEXT(1038, m_strPenalty1B),
        TEXT(1036, m_strPenalty2A),
        TEXT(1039, m_strPenalty2B),
        TEXT(1037, m_strPenalty3A),
        TEXT(1040, m_strPenalty3B),
        TEXT(1042, m_strPenaltyTotal),
        TEXT(1041, m_strDeviationTotal),
        TEXT(1030, m_strDeviation1A),
        TEXT(1032, m_strDeviation1B),
        TEXT(1029, m_strDeviation2A),
        TEXT(1033, m_strDeviation2B),
        TEXT(1031, m_strDeviation3A),
        TEXT(1034, m_strDeviation3B),
        TEXT(1044, m_strAvgSpeedTimed),
        TEXT(1061, m_strTotalTime),
        CHECK(kIdLogging, m_bLogging),
        CHECK(kIdSound, m_bSound),
        TEXT(1075, m_strKeyLock),
        TEXT(1076, m_strClock),
        TEXT(kIdCountdownReadout, m_strCountdown),
        CHECK(kIdCountdown, m_bCountdown),
        TEXT(1088, m_strSecondsToTarget),
        TEXT(1096, m_strAvgSpeedRoaming),
        CHECK(kIdKeyLock, m_bKeyLock),
        Check(layout.secondsBarCheck, "m_bSecondsBar", &D::m_bSecondsBar),
    }};
}

#undef TEXT
#undef CHECK

constexpr BindingTable kStandardBindings = MakeBindings(kStandardLayout);
constexpr BindingTable kLargePrintBindings = MakeBindings(kLargePrintLayout);

}  // namespace

const BindingTable& BindingsFor(const ControlLayout& layout) {
    return layout.secondsBarCheck == kLargePrintLayout.secondsBarCheck ? kLargePrintBindings
                                                                       : kStandardBindings;
}

}  // namespace lapwatch
