// lapwatch-replay: recomputes a trial from the crossing instants a crew noted,
// or from a GPS receiver's recorded drive.
//   lapwatch-replay [--at "YYYY-MM-DD HH:MM"] < instants.txt
//   lapwatch-replay [--at ...] --nmea FILE [--delay MS] [--keys FILE]
//   lapwatch-replay --nmea FILE --fixes

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "replay/Replay.h"

namespace {

const char kUsage[] =
    "usage: lapwatch-replay [--at \"YYYY-MM-DD HH:MM\"] < events\n"
    "       lapwatch-replay [--at \"YYYY-MM-DD HH:MM\"] --nmea FILE [--delay MS] [--keys FILE]\n"
    "       lapwatch-replay --nmea FILE --fixes\n"
    "  events: one a line, \"<ms since the first press> [take|correct|pause|stop|reset|clear] [yes|no]...\"\n"
    "  the answers go to the questions the event raises, in order; unanswered ones get Yes\n"
    "  --nmea: a receiver's recorded sentences; each arrives at its time of day plus the delay (default 50 ms),\n"
    "  and each crossing of the line is a take-time; --keys: events as above, in ms since the first sentence\n"
    "  --fixes: only print the fixes the sentences make\n"
    "  settings are read from ./stopwatch.ini; with logging on, the session is appended to ./RQZ_Logfile.txt\n";

bool ParseLocalTime(const char* text, lapwatch::LocalDateTime& time) {
    char rest;
    return std::sscanf(text, "%4d-%2d-%2d %2d:%2d%c", &time.year, &time.month, &time.day, &time.hour,
                       &time.minute, &rest) == 5 &&
           time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= 31 && time.hour >= 0 &&
           time.hour <= 23 && time.minute >= 0 && time.minute <= 59;
}

bool ParseDelay(const char* text, long long& delayMs) {
    char rest;
    return std::sscanf(text, "%lld%c", &delayMs, &rest) == 1 && delayMs >= 0 && delayMs <= 60000;
}

}  // namespace

int main(int argc, char** argv) {
    lapwatch::ReplayOptions options;
    lapwatch::DriveReplayOptions drive;
    const char* nmeaPath = nullptr;
    const char* keysPath = nullptr;
    bool fixes = false;
    for (int i = 1; i < argc; ++i) {
        lapwatch::LocalDateTime at;
        const bool valued = i + 1 < argc;
        if (std::strcmp(argv[i], "--at") == 0 && valued && ParseLocalTime(argv[i + 1], at)) {
            options.sessionStart = at;
        } else if (std::strcmp(argv[i], "--nmea") == 0 && valued) {
            nmeaPath = argv[i + 1];
        } else if (std::strcmp(argv[i], "--keys") == 0 && valued) {
            keysPath = argv[i + 1];
        } else if (std::strcmp(argv[i], "--delay") == 0 && valued && ParseDelay(argv[i + 1], drive.delayMs)) {
        } else if (std::strcmp(argv[i], "--fixes") == 0) {
            fixes = true;
            continue;
        } else {
            std::cerr << kUsage;
            return 2;
        }
        ++i;
    }
    if (!nmeaPath) {
        if (fixes || keysPath) {
            std::cerr << kUsage;
            return 2;
        }
        return lapwatch::RunReplay(std::cin, std::cout, std::cerr, options);
    }
    std::ifstream nmea(nmeaPath, std::ios::binary);
    std::ifstream keys;
    if (keysPath) keys.open(keysPath, std::ios::binary);
    if (!nmea || (keysPath && !keys)) {
        std::cerr << "cannot read " << (!nmea ? nmeaPath : keysPath) << "\n";
        return 2;
    }
    if (fixes) {
        lapwatch::PrintNmeaFixes(nmea, std::cout);
        return 0;
    }
    if (keysPath) drive.keys = &keys;
    return lapwatch::RunDriveReplay(nmea, drive, std::cout, std::cerr, options);
}
