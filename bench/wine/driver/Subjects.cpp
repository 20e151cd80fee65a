#include "Subjects.h"

#include <string>

namespace lapwatch::bench {

namespace {

// The options that differ between the benchmarks; sound and logging are always on.
struct StopwatchOptions {
    bool keyLock;
    bool countdown;
    bool hundredths;
    int keyLockMinutes;
    int keyLockBufferSeconds;
    bool precise;
};

std::string SettingsText(const StopwatchOptions& options) {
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

}  // namespace

const SubjectSpec kStopwatchToday{L"stopwatch", Kind::Stopwatch,
                                  SettingsText({false, false, false, 11, 30, false})};
const SubjectSpec kStopwatchPrecise{L"stopwatch-precise", Kind::Stopwatch,
                                    SettingsText({false, false, false, 11, 30, true})};
// The shortest lock and buffer, so that a short session still shows the lock's read-out.
const SubjectSpec kStopwatchAllAids{L"stopwatch-aids", Kind::Stopwatch, SettingsText({true, true, true, 1, 10, false})};
const SubjectSpec kReference{L"reference", Kind::Reference, ""};

}  // namespace lapwatch::bench
