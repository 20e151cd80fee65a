// lapwatch-replay: recomputes a trial from the crossing instants a crew noted,
// or from a GPS receiver's recorded drive.
//   lapwatch-replay [--at "YYYY-MM-DD HH:MM"] < instants.txt
//   lapwatch-replay [--at ...] --nmea FILE [--delay MS] [--keys FILE]
//   lapwatch-replay [--at ...] --arrivals FILE [--keys FILE]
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
    "       lapwatch-replay [--at \"YYYY-MM-DD HH:MM\"] --arrivals FILE [--keys FILE]\n"
    "       lapwatch-replay --nmea FILE --fixes\n"
    "  events: one a line, \"<ms since the first press> [take|correct|pause|stop|reset|clear] [yes|no]...\"\n"
    "  the answers go to the questions the event raises, in order; unanswered ones get Yes\n"
    "  --nmea: a receiver's recorded sentences; each arrives at its time of day plus the delay (default 50 ms),\n"
    "  and each crossing of the line is a take-time; --keys: events as above, in ms since the first sentence\n"
    "  --arrivals: sentences stamped with their arrival on the stopwatch's clock, \"<ms>\\t<sentence>\" a line,\n"
    "  in ms since the first sentence's arrival, so the receiver's time may disagree with the PC's\n"
    "  --fixes: only print the fixes the sentences make\n"
    "  settings are read from ./stopwatch.ini; with logging on, the session is appended to ./RQZ_Logfile.txt\n";

// The %c catches trailing text: "50" converts one item and passes, "50ms" converts two and is
// refused. The number is stored before the range check, so delayMs can hold a refused value such
// as 70000; the caller must then give up.
bool ParseDelay(const char* text, long long& delayMs) {
    char rest;
    return std::sscanf(text, "%lld%c", &delayMs, &rest) == 1 && delayMs >= 0 && delayMs <= 60000;
}

// Status 2 stands for a command line that cannot be run; main returns it for an unreadable file
// too.
int Usage() {
    std::cerr << kUsage;
    return 2;
}

// A file named on the command line, or a complaint.
bool Open(const char* path, std::ifstream& file) {
    // A null path is an option that was not given: it counts as success and leaves the stream
    // closed.
    if (!path) return true;
    file.open(path, std::ios::binary);
    if (!file) std::cerr << "cannot read " << path << "\n";
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    lapwatch::ReplayOptions options;
    lapwatch::DriveReplayOptions drive;
    const char* nmeaPath = nullptr;
    const char* arrivalsPath = nullptr;
    const char* keysPath = nullptr;
    bool fixes = false;
    bool delayed = false;
    for (int i = 1; i < argc; ++i) {
        lapwatch::LocalDateTime at;
        // False at the last argument, so a trailing --nmea without its file falls through to the
        // usage text.
        const bool valued = i + 1 < argc;
        // The tests run left to right, so the value is parsed only once the option matches and has
        // one; a value that fails to parse also ends in the usage text.
        if (std::strcmp(argv[i], "--at") == 0 && valued && lapwatch::ParseSessionStart(argv[i + 1], at)) {
            options.sessionStart = at;
        } else if (std::strcmp(argv[i], "--nmea") == 0 && valued) {
            nmeaPath = argv[i + 1];
        } else if (std::strcmp(argv[i], "--arrivals") == 0 && valued) {
            arrivalsPath = argv[i + 1];
        } else if (std::strcmp(argv[i], "--keys") == 0 && valued) {
            keysPath = argv[i + 1];
        } else if (std::strcmp(argv[i], "--delay") == 0 && valued && ParseDelay(argv[i + 1], drive.delayMs)) {
            delayed = true;
        } else if (std::strcmp(argv[i], "--fixes") == 0) {
            fixes = true;
            // --fixes takes no value, so this passes over the extra step at the loop's end.
            continue;
        } else {
            return Usage();
        }
        ++i;
    }
    // The arrivals carry their own times: no delay, and no fixes alone.
    if (arrivalsPath && (nmeaPath || delayed || fixes)) return Usage();
    // Without a recording the events come from standard input, which leaves --fixes and --keys
    // nothing to work on.
    if (!nmeaPath && !arrivalsPath) {
        if (fixes || keysPath) return Usage();
        return lapwatch::RunReplay(std::cin, std::cout, std::cerr, options);
    }
    std::ifstream nmea, arrivals, keys;
    // Stops at the first file that cannot be opened, so one complaint is printed.
    if (!Open(nmeaPath, nmea) || !Open(arrivalsPath, arrivals) || !Open(keysPath, keys)) return 2;
    // Only borrowed: the stream lives in main until the replay has returned.
    if (keysPath) drive.keys = &keys;
    if (arrivalsPath) return lapwatch::RunArrivalsReplay(arrivals, drive.keys, std::cout, std::cerr, options);
    if (fixes) {
        lapwatch::PrintNmeaFixes(nmea, std::cout);
        return 0;
    }
    return lapwatch::RunDriveReplay(nmea, drive, std::cout, std::cerr, options);
}
