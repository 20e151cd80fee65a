/*
 * Supplies the two scenarios, one with the countdown and the seconds bar on and one with both off,
 * and for each the ini text a run starts with and the values expected after closing.
 */
#include "Scenario.h"

namespace lapwatch::uitest {

const std::array<Scenario, 2> kScenarios{{
    {L"aids-shown", true, true},
    {L"aids-hidden", false, false},
}};

std::string SettingsBefore(const Scenario& scenario) {
    return std::string("[init]\r\n") +
           "sound_on=5\r\n"  // any number but 0 means on; written back as 1
           "logging=1\r\n"
           "keylock=0\r\n" +
           (scenario.countdown ? "activatecountdown=1\r\n"
                               : "activatecountdown=2\r\n") +  // only 1 means on
           "countdownmin=16\r\n"  // out of range: 13 is shown and written back
           "countdownsec=60\r\n"  // out of range: 0 is shown and written back
           "hundredth=0\r\n" +
           (scenario.secondsBar ? "progressbar=5\r\n" : "progressbar=0\r\n") +
           "remark=left alone by the stopwatch\r\n"
           "\r\n"
           "[usercontrol]\r\n"
           "keylock_time=11\r\n"
           "keylock_buffer_sec=30\r\n"
           "keylock_pitlaps=20\r\n";
}

// Pairs with SettingsBefore: a key changed there needs its row changed here. The values are
// compared as text, so each row holds the normalised spelling: with the countdown off, 2 goes in
// and 0 must come out. The remark and the usercontrol keys must come back unchanged.
std::vector<Setting> SettingsAfterClose(const Scenario& scenario) {
    return {
        {L"init", L"sound_on", L"1"},
        {L"init", L"logging", L"1"},
        {L"init", L"keylock", L"0"},
        {L"init", L"activatecountdown", scenario.countdown ? L"1" : L"0"},
        {L"init", L"countdownmin", L"13"},
        {L"init", L"countdownsec", L"0"},
        {L"init", L"hundredth", L"0"},
        {L"init", L"progressbar", scenario.secondsBar ? L"1" : L"0"},
        {L"init", L"remark", L"left alone by the stopwatch"},
        {L"usercontrol", L"keylock_time", L"11"},
        {L"usercontrol", L"keylock_buffer_sec", L"30"},
        {L"usercontrol", L"keylock_pitlaps", L"20"},
    };
}

}  // namespace lapwatch::uitest
