// Prints a synthetic drive as a receiver sends it, for the replay tool and a
// window test's feeder; the true crossing instants of a line go to stderr.
//   lapwatch-synthetic-drive [--track METRES] [--laps N] [--hz RATE] [--noise METRES] [--line METRES]
//                            [--shape oval]
//   lapwatch-synthetic-drive --case NAME [--hz RATE] [--keys FILE]
//   lapwatch-synthetic-drive --cases
// The oval is the quick one of the window test, 200 m unless --track says otherwise.
// A case prints its sentences as lapwatch-replay --arrivals reads them, its
// presses to the keys file as --keys reads them, and to stderr the line,
// "press <ms>" and "closes <segment> <ms>", the true instant that closes each
// segment, all on the stopwatch's clock from the first sentence's arrival.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "gps/GpsSettings.h"
#include "tests/support/GpsCases.h"
#include "tests/support/SyntheticDrive.h"

namespace {

using lapwatch::test::GpsCase;

int EmitCase(const std::string& name, int hz, const char* keysPath) {
    const std::optional<GpsCase> gpsCase = lapwatch::test::MakeGpsCase(name, hz);
    if (!gpsCase) {
        std::cerr << "no case " << name << "\n";
        return 2;
    }
    std::cout << lapwatch::test::ArrivalsText(gpsCase->arrivals);
    std::cerr << "line=" << lapwatch::LineText({gpsCase->line.end1, gpsCase->line.end2}) << "\n";
    std::ofstream keys;
    if (keysPath) keys.open(keysPath, std::ios::binary);
    for (int64_t press : gpsCase->pressesMs) {
        keys << press << " take\n";
        std::cerr << "press " << press << "\n";
    }
    for (size_t i = 0; i < gpsCase->closingMs.size(); ++i)
        std::fprintf(stderr, "closes %zu %.3f\n", i + 1, gpsCase->closingMs[i]);
    return keysPath && !keys ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lapwatch::test;
    if (argc == 2 && std::strcmp(argv[1], "--cases") == 0) {
        for (const std::string& name : GpsCaseNames()) std::cout << name << "\n";
        return 0;
    }
    const char* caseName = nullptr;
    const char* keysPath = nullptr;
    double trackMetres = 0.0, noise = 0.0, lineAt = 1000.0;
    int laps = 1, hz = 0;  // the case's own rate; 10 Hz for a drive
    bool oval = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const double value = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--shape") == 0) oval = std::strcmp(argv[i + 1], "oval") == 0;
        else if (std::strcmp(argv[i], "--case") == 0) caseName = argv[i + 1];
        else if (std::strcmp(argv[i], "--keys") == 0) keysPath = argv[i + 1];
        else if (std::strcmp(argv[i], "--track") == 0) trackMetres = value;
        else if (std::strcmp(argv[i], "--laps") == 0) laps = static_cast<int>(value);
        else if (std::strcmp(argv[i], "--hz") == 0) hz = static_cast<int>(value);
        else if (std::strcmp(argv[i], "--noise") == 0) noise = value;
        else if (std::strcmp(argv[i], "--line") == 0) lineAt = value;
    }
    if (caseName) return EmitCase(caseName, hz, keysPath);
    if (trackMetres <= 0.0) trackMetres = oval ? kQuickOvalMetres : 20800.0;
    const SyntheticTrack track = oval ? SyntheticTrack(OvalOutline(), trackMetres) : SyntheticTrack(trackMetres);
    const SyntheticDrive drive(track, laps, oval ? kQuickOvalLimits : DriveLimits{});
    FixOptions options;
    options.periodMs = 1000 / (hz > 0 ? hz : 10);
    options.noiseMetres = noise;
    const DriveOnGlobe globe;
    std::cout << NmeaOf(FixesOf(drive, options, globe));
    const LineEnds ends = LineAcross(track, lineAt, globe);
    std::cerr << "line=" << lapwatch::LineText({ends.end1, ends.end2}) << "\n";
    for (double seconds : drive.PassingSeconds(lineAt)) std::fprintf(stderr, "crossing %.4f\n", seconds);
    return 0;
}
