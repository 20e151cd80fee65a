#pragma once
// The settings a run starts with, and what the stopwatch must show and write
// back because of them.

#include <array>
#include <string>
#include <vector>

namespace lapwatch::uitest {

struct Scenario {
    const wchar_t* name;  // also the name of its working folder
    bool countdown;       // waiting-zone countdown switched on
    bool secondsBar;      // seconds bar shown
};

extern const std::array<Scenario, 2> kScenarios;

// The stopwatch.ini a run starts with. Key lock off and logging on, so that a
// whole trial can be clicked through at once and leaves a log. Several values
// are ones the stopwatch must correct or normalise, so that the file written
// back on close differs from this one.
std::string SettingsBefore(const Scenario& scenario);

struct Setting {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
};

// Every key of the file after the stopwatch has been closed.
std::vector<Setting> SettingsAfterClose(const Scenario& scenario);

// The waiting time that the two spin fields show for settingsBefore.
constexpr wchar_t kShownCountdownMinutes[] = L"13";
constexpr wchar_t kShownCountdownSeconds[] = L"0";

}  // namespace lapwatch::uitest
