// Any bytes as the replay tool's input, with every aid and the log on: bad
// input is refused with status 2, good input runs the core to the end.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "replay/Replay.h"
#include "tests/fuzz/OwnFolder.h"

namespace {

const char kSettings[] =
    "[init]\r\nsound_on=1\r\nlogging=1\r\nkeylock=1\r\nactivatecountdown=1\r\nhundredth=1\r\nprogressbar=1\r\n"
    "\r\n[usercontrol]\r\nkeylock_time=1\r\nkeylock_buffer_sec=10\r\nkeylock_pitlaps=20";

}  // namespace

// Each run works in a folder of its own, with the settings above.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lapwatch::fuzz::WorkInOwnFolder("lapwatch-replay-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* settings = std::fopen("stopwatch.ini", "wb");
    if (!settings) std::abort();
    std::fputs(kSettings, settings);
    std::fclose(settings);
    std::remove("RQZ_Logfile.txt");

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    lapwatch::ReplayOptions options;
    options.sessionStart = lapwatch::LocalDateTime{5, 7, 2011, 9, 42};
    options.latestInstantMs = 10 * 60 * 1000;  // ten minutes of ticks keep each run quick
    const int status = lapwatch::RunReplay(in, out, err, options);
    if (status != 0 && status != 2) std::abort();
    if ((status == 2) == err.str().empty()) std::abort();
    return 0;
}
