// lapwatch-replay: recomputes a trial from the crossing instants a crew noted.
//   lapwatch-replay [--at "YYYY-MM-DD HH:MM"] < instants.txt

#include <cstring>
#include <iostream>

#include "replay/Replay.h"

namespace {

const char kUsage[] =
    "usage: lapwatch-replay [--at \"YYYY-MM-DD HH:MM\"] < events\n"
    "  events: one a line, \"<ms since the first press> [take|correct|pause|stop|reset|clear] [yes|no]...\"\n"
    "  the answers go to the questions the event raises, in order; unanswered ones get Yes\n"
    "  settings are read from ./stopwatch.ini; with logging on, the session is appended to ./RQZ_Logfile.txt\n";

}  // namespace

int main(int argc, char** argv) {
    lapwatch::ReplayOptions options;
    for (int i = 1; i < argc; ++i) {
        lapwatch::LocalDateTime at;
        if (std::strcmp(argv[i], "--at") == 0 && i + 1 < argc && lapwatch::ParseSessionStart(argv[i + 1], at)) {
            options.sessionStart = at;
            ++i;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    return lapwatch::RunReplay(std::cin, std::cout, std::cerr, options);
}
