#pragma once
// The session with every aid on that the Wine benchmarks run the programs
// through (bench/wine/driver/AidsSession.h), and that the host benchmarks of
// the tick run on the simulated clock: its stopwatch.ini and its timing, in
// one place, so that a figure labelled "every aid on" is measured with them.

#include <string>

namespace lapwatch::bench {

// The options that differ between the benchmarks; sound and logging are always on.
struct StopwatchOptions {
    bool keyLock;
    bool countdown;
    bool hundredths;
    int keyLockMinutes;
    int keyLockBufferSeconds;
    bool precise;
};

inline std::string SettingsText(const StopwatchOptions& options) {
    const auto flag = [](bool on) { return on ? std::string("1") : std::string("0"); };
    return "[init]\r\n"
           "sound_on=1\r\n"
           "logging=1\r\n"
           "keylock=" + flag(options.keyLock) + "\r\n"
           "activatecountdown=" + flag(options.countdown) + "\r\n"
           "countdownmin=13\r\n"
           "countdownsec=0\r\n"
           "hundredth=" + flag(options.hundredths) + "\r\n"
           "progressbar=1\r\n"
           "\r\n"
           "[usercontrol]\r\n"
           "keylock_time=" + std::to_string(options.keyLockMinutes) + "\r\n"
           "keylock_buffer_sec=" + std::to_string(options.keyLockBufferSeconds) + "\r\n"
           "keylock_pitlaps=20\r\n" +
           (options.precise ? "precise=1\r\n" : "");
}

// Countdown, key lock, seconds bar and sound on, and hundredths on the clock,
// so that every tick changes the clock read-out as the reference's does; the
// shortest lock and buffer, so that a short session still shows the lock's read-out.
constexpr StopwatchOptions kEveryAidOn{true, true, true, 1, 10, false};

// The press that starts the session comes this long after the window shows,
// and the press that starts set time 1 this long after it.
constexpr double kSettleMs = 500;
// Set time 1 runs this long, and lap 1A as long again, up to its set time.
constexpr double kSetTimeMs = 15000;

}  // namespace lapwatch::bench
