#pragma once
// A stopwatch on the simulated clock in its own working directory, started
// with the settings a test chooses; presses are given as lap times.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "replay/SimulatedStopwatch.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {

// What a start without a settings file writes: CR LF between the lines, none after the last.
extern const char kDefaultSettings[];

// A settings text (the default one unless another is given) with the values of some keys replaced.
std::string SettingsWith(std::initializer_list<std::pair<const char*, const char*>> values,
                         const std::string& text = kDefaultSettings);

// Key lock and logging off, hundredths shown: any lap length is accepted and no
// file is written. (Other files' globals build on kDefaultSettings, which is
// ready before any of them.)
extern const std::string kQuietSettings;

// A stopwatch of its own: a table test builds one per case. Started at once,
// or later by the test, which can then prepare the platform first.
enum class Start { Now, Later };

class Trial {
public:
    // Without settings text no file is written.
    explicit Trial(const std::string& settings = kQuietSettings, uint32_t clockBase = 0, Start start = Start::Now);

    // Presses take-time the given milliseconds after the previous press, or
    // after time 0 before the first; the clock ticks up to the press.
    void PressAfter(int64_t lapMs);
    void PressLaps(std::initializer_list<int64_t> lapMs);
    void PressAt(int64_t ms);
    void AdvanceBy(int64_t ms) { platform.AdvanceBy(ms); }
    void AdvanceTo(int64_t ms) { platform.AdvanceTo(ms); }
    // A tick that measures exactly this lap time, whatever the timer's rhythm.
    void TickAt(int64_t lapMs);
    const std::string& Text(Readout readout) { return platform.Shown().Text(readout); }
    // What every end of a session leaves: idle counters, the timer stopped, the
    // session's sums zeroed and the controls of an idle stopwatch enabled.
    void ExpectSessionEnded();

    ScopedWorkingDirectory directory;
    SimulatedStopwatch stopwatch;
    CRQZStopwatchDlg& dlg;
    SimulatedPlatform& platform;

private:
    int64_t m_lastPressMs = 0;
};

class TrialTest : public ::testing::Test, public Trial {
protected:
    explicit TrialTest(const std::string& settings = kQuietSettings, uint32_t clockBase = 0)
        : Trial(settings, clockBase) {}
};

// The fields of the eleven segments, in trial order, and what the running one shows.
constexpr Readout kSegmentReadouts[11] = {Readout::IntroLap, Readout::SetTime1, Readout::Confirm1A, Readout::Confirm2A, Readout::Confirm3A, Readout::FuelLaps, Readout::SetTime2, Readout::Confirm1B, Readout::Confirm2B, Readout::Confirm3B, Readout::OutLap};
constexpr char kRunning[] = "l\xE4uft...";

void ExpectMessage(const ShownMessage& shown, const std::string& text, const char* caption, unsigned style);

// The laps of a complete trial used throughout: intro 14:05.37, set time 1
// 12:48.20, 12:49.05, 12:47.90, 12:48.20, fuel 27:13.44, set time 2 12:55.10,
// 12:55.61, 12:54.98, 12:55.10, out lap 15:02.03.
extern const int64_t kTrialLapsMs[11];

}  // namespace lapwatch::test
