// Prints a synthetic drive as a receiver sends it, for the replay tool and a
// window test's feeder; the true crossing instants of a line go to stderr.
//   lapwatch-synthetic-drive [--track METRES] [--laps N] [--hz RATE] [--noise METRES] [--line METRES]
//                            [--shape oval]
// The oval is the quick one of the window test, 200 m unless --track says otherwise.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "gps/GpsSettings.h"
#include "tests/support/SyntheticDrive.h"

int main(int argc, char** argv) {
    using namespace lapwatch::test;
    double trackMetres = 0.0, noise = 0.0, lineAt = 1000.0;
    int laps = 1, hz = 10;
    bool oval = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const double value = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--shape") == 0) oval = std::strcmp(argv[i + 1], "oval") == 0;
        else if (std::strcmp(argv[i], "--track") == 0) trackMetres = value;
        else if (std::strcmp(argv[i], "--laps") == 0) laps = static_cast<int>(value);
        else if (std::strcmp(argv[i], "--hz") == 0) hz = static_cast<int>(value);
        else if (std::strcmp(argv[i], "--noise") == 0) noise = value;
        else if (std::strcmp(argv[i], "--line") == 0) lineAt = value;
    }
    if (trackMetres <= 0.0) trackMetres = oval ? kQuickOvalMetres : 20800.0;
    const SyntheticTrack track = oval ? SyntheticTrack(OvalOutline(), trackMetres) : SyntheticTrack(trackMetres);
    const SyntheticDrive drive(track, laps, oval ? kQuickOvalLimits : DriveLimits{});
    FixOptions options;
    options.periodMs = 1000 / hz;
    options.noiseMetres = noise;
    const DriveOnGlobe globe;
    std::cout << NmeaOf(FixesOf(drive, options, globe));
    const LineEnds ends = LineAcross(track, lineAt, globe);
    std::cerr << "line=" << lapwatch::LineText({ends.end1, ends.end2}) << "\n";
    for (double seconds : drive.PassingSeconds(lineAt)) std::fprintf(stderr, "crossing %.4f\n", seconds);
    return 0;
}
