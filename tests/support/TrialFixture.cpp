/*
 * Drives a stopwatch through trials on simulated time. The constructor puts a settings file in
 * place before the stopwatch starts. The press methods then move the clock and click the start
 * button: PressLaps builds on PressAfter and PressAfter on PressAt, and they share the time of the
 * last press. SettingsWith derives settings texts by replacing values, and the Expect functions
 * compare the state or message that results.
 */
#include "tests/support/TrialFixture.h"

#include <algorithm>

namespace lapwatch::test {

const char kDefaultSettings[] =
    "[init]\r\nsound_on=1\r\nlogging=1\r\nkeylock=1\r\nactivatecountdown=0\r\ncountdownmin=13\r\n"
    "countdownsec=0\r\nhundredth=0\r\nprogressbar=1\r\n\r\n[usercontrol]\r\nkeylock_time=11\r\n"
    "keylock_buffer_sec=30\r\nkeylock_pitlaps=20";

std::string SettingsWith(std::initializer_list<std::pair<const char*, const char*>> values, const std::string& text) {
    std::string changed = text;
    for (const auto& [key, value] : values) {
        // The line feed before the key and the equals sign after it match a whole key only:
        // "keylock" finds keylock=1 and not keylock_time=11.
        const std::string start = std::string("\n") + key + "=";
        const size_t at = changed.find(start);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no key " << key;
            continue;
        }
        const size_t valueStart = at + start.size();
        // The default text's last line has no CR, so find gives npos there and min turns that into
        // the end of the text, as for keylock_pitlaps=20.
        const size_t valueEnd = std::min(changed.find('\r', valueStart), changed.size());
        changed.replace(valueStart, valueEnd - valueStart, value);
    }
    return changed;
}

const std::string kQuietSettings = SettingsWith({{"logging", "0"}, {"keylock", "0"}, {"hundredth", "1"}});

const int64_t kTrialLapsMs[11] = {845370, 768200, 769050, 767900, 768200, 1633440,
                                  775100, 775610, 774980, 775100, 902030};

Trial::Trial(const std::string& settings, uint32_t clockBase, Start start)
    : stopwatch(clockBase), dlg(stopwatch.dlg), platform(stopwatch.platform) {
    if (!settings.empty()) WriteFile("stopwatch.ini", settings);
    if (start == Start::Now) stopwatch.StartUp();
}

void Trial::ExpectSessionEnded() {
    EXPECT_EQ(dlg.GetTrial().m_nCurLap, 0);
    EXPECT_EQ(dlg.GetTrial().m_nLastLap, 0);
    EXPECT_FALSE(platform.TimerRunning());
    EXPECT_TRUE(platform.Shown().IsEnabled(Input::Logging));
    EXPECT_TRUE(platform.Shown().IsEnabled(Input::LogDelete));
    EXPECT_FALSE(platform.Shown().IsEnabled(Input::Correction));
    EXPECT_EQ(dlg.GetTrial().m_nPenTotal, 0);
    EXPECT_EQ(dlg.GetTrial().m_nDevTotal, 0);
    EXPECT_EQ(dlg.GetTrial().m_dTimedHundredths, 0.0);
    EXPECT_EQ(dlg.GetTrial().m_dRoamingMs, 0.0);
    EXPECT_FALSE(dlg.GetTrial().m_bAveragesInvalid);
    EXPECT_TRUE(dlg.m_bPauseReady);
}

void Trial::TickAt(int64_t lapMs) {
    // With a lap start of 5000, a lap of 1000 stops at 5999, steps to 6000 and ticks there.
    platform.AdvanceTo(dlg.GetTrial().m_tLapStart + lapMs - 1);
    platform.AdvanceBy(1);
    dlg.OnTimer(1);
}

void ExpectMessage(const ShownMessage& shown, const std::string& text, const char* caption, unsigned style) {
    EXPECT_EQ(shown.text, text);
    EXPECT_EQ(shown.caption, caption);
    EXPECT_EQ(shown.style, style);
}

void Trial::PressAt(int64_t ms) {
    platform.AdvanceTo(ms);
    dlg.OnBnClickedStart();
    m_lastPressMs = platform.Now();  // a time already past is pressed at once
}

// Lap times add up: 845370 and then 768200 press at 845370 and 1613570.
void Trial::PressAfter(int64_t lapMs) { PressAt(m_lastPressMs + lapMs); }

void Trial::PressLaps(std::initializer_list<int64_t> lapMs) {
    for (int64_t lap : lapMs) PressAfter(lap);
}

}  // namespace lapwatch::test
