// How well the crossing of the timing line is timed from a receiver's fixes:
// the error against the synthetic drive's true instants, at 1, 5, 10 and
// 25 Hz, without noise and with white position noise, for lines on straights,
// in braking zones and in bends. Beside the path the stopwatch uses (the
// straight line between two fixes bowed by their change of velocity):
// straight-line interpolation between the two positions, constant
// acceleration along that line, the cubic through both velocity vectors
// (Hermite), and the bowed line through positions smoothed over several fixes
// (each fix's position from its neighbours' positions and the velocities
// between). Then the ways a drive goes wrong (tests/support/GpsCases: stray
// fixes, a stop on the line, gaps, the receiver's time, GGA only, a habit
// press), each run through the stopwatch's core with its presses, beside the
// clean drive. Prints Markdown sections for bench/RESULTS.md.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gps/GpsSettings.h"
#include "gps/Crossing.h"
#include "replay/SimulatedStopwatch.h"
#include "tests/support/GpsCases.h"
#include "tests/support/PlayGpsCase.h"
#include "tests/support/SyntheticDrive.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch {
namespace {

using test::DriveOnGlobe;
using test::FixOptions;
using test::SyntheticDrive;
using test::SyntheticTrack;

constexpr int kLaps = 5;
constexpr int kLinesPerPlace = 60;
constexpr double kLinesApartMetres = 150.0;
constexpr double kWindowSeconds = 6.0;  // fixes on either side of a true crossing handed to a method

enum class Place { Straight, Braking, Bend };
const char* const kPlaceNames[] = {"straight", "braking zone", "bend"};

// Distances along the lap where a line of each kind lies.
std::vector<double> LinesAt(const SyntheticTrack& track, const SyntheticDrive& drive, Place place) {
    std::vector<double> candidates;
    for (double distance = 100.0; distance < track.Length() - 100.0; distance += 1.0) {
        const double radius = 1.0 / std::max(std::fabs(track.CurvatureAt(distance)), 1e-9);
        const double seconds = drive.SecondsAt(distance);
        const double change = (drive.SpeedAt(seconds + 0.05) - drive.SpeedAt(seconds - 0.05)) / 0.1;
        const bool fits = place == Place::Straight  ? radius > 2000.0 && std::fabs(change) < 0.5
                          : place == Place::Braking ? change < -6.0 && radius > 400.0
                                                    : radius < 200.0;
        if (fits && (candidates.empty() || distance - candidates.back() >= kLinesApartMetres))
            candidates.push_back(distance);
    }
    // Spread over the lap when there are more than needed.
    std::vector<double> lines;
    for (int i = 0; i < kLinesPerPlace && !candidates.empty(); ++i) {
        const size_t at = candidates.size() * static_cast<size_t>(i) / kLinesPerPlace;
        if (lines.empty() || candidates[at] != lines.back()) lines.push_back(candidates[at]);
    }
    return lines;
}

// A method's path between two neighbouring fixes, and the fixes around them.
struct Pair {
    const std::vector<PathPoint>& points;  // in the line's frame, seconds after the first of all
    size_t first;                          // points[first] and points[first + 1]
};
using Method = std::function<Vec2(const Pair&, double fraction)>;

Vec2 Straight(const Pair& pair, double fraction) {
    const PathPoint &from = pair.points[pair.first], &to = pair.points[pair.first + 1];
    return (1.0 - fraction) * from.position + fraction * to.position;
}

// Along the straight line, with the speed going from one fix's to the other's
// at a constant rate, scaled to end at the second fix.
Vec2 ConstantAcceleration(const Pair& pair, double fraction) {
    const PathPoint &from = pair.points[pair.first], &to = pair.points[pair.first + 1];
    const double v0 = Length(from.velocity), v1 = Length(to.velocity);
    const double covered = v0 * fraction + 0.5 * (v1 - v0) * fraction * fraction;
    const double whole = 0.5 * (v0 + v1);
    const double share = whole > 0.0 ? covered / whole : fraction;
    return (1.0 - share) * from.position + share * to.position;
}

Vec2 Bowed(const Pair& pair, double fraction) {
    return PathAt(pair.points[pair.first], pair.points[pair.first + 1], fraction);
}

// Hermite: through both positions with both velocity vectors.
Vec2 Cubic(const Pair& pair, double fraction) {
    const PathPoint &from = pair.points[pair.first], &to = pair.points[pair.first + 1];
    const double s = fraction, s2 = s * s, s3 = s2 * s;
    const double span = to.seconds - from.seconds;
    return (2 * s3 - 3 * s2 + 1) * from.position + (span * (s3 - 2 * s2 + s)) * from.velocity +
           (-2 * s3 + 3 * s2) * to.position + (span * (s3 - s2)) * to.velocity;
}

// Each position the mean of what its neighbours within reach say it is,
// carried over by the velocities between (trapezoids); then the cubic path.
Method SmoothedBowed(int reach) {
    return [reach](const Pair& pair, double fraction) {
        auto smoothed = [&](size_t at) {
            PathPoint point = pair.points[at];
            Vec2 sum{};
            int count = 0;
            for (int offset = -reach; offset <= reach; ++offset) {
                const long j = static_cast<long>(at) + offset;
                if (j < 0 || j >= static_cast<long>(pair.points.size())) continue;
                Vec2 carried = pair.points[j].position;
                for (long k = j; k != static_cast<long>(at); k += (k < static_cast<long>(at) ? 1 : -1)) {
                    const long next = k < static_cast<long>(at) ? k + 1 : k - 1;
                    const double span = pair.points[next].seconds - pair.points[k].seconds;
                    carried = carried + (0.5 * span) * (pair.points[k].velocity + pair.points[next].velocity);
                }
                sum = sum + carried;
                ++count;
            }
            point.position = (1.0 / count) * sum;
            return point;
        };
        return PathAt(smoothed(pair.first), smoothed(pair.first + 1), fraction);
    };
}

struct NamedMethod {
    const char* name;
    Method method;
};

// The crossing nearest a true one, in seconds of the drive.
std::optional<double> TimeOneCrossing(const LocalProjection& projection, const LineFrame& line,
                                      const std::vector<GpsFix>& fixes, const Method& method) {
    std::vector<PathPoint> points;
    for (size_t i = 0; i + 1 < fixes.size(); ++i) {
        PathPoint from, to;
        if (!PathPointsOf(projection, fixes[i], fixes[i + 1], from, to)) return std::nullopt;
        from.seconds = static_cast<double>(fixes[i].utcMs) / 1000.0;
        if (points.empty()) points.push_back(from);
        to.seconds += from.seconds;
        points.push_back(to);
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Pair pair{points, i};
        const double direction = line.Ahead(points[i + 1].position) >= line.Ahead(points[i].position) ? 1.0 : -1.0;
        const std::optional<double> fraction =
            CrossingFraction(line, direction, [&](double f) { return method(pair, f); });
        if (fraction) return points[i].seconds + *fraction * (points[i + 1].seconds - points[i].seconds);
    }
    return std::nullopt;
}

struct Errors {
    std::vector<double> ms;
    int missed = 0;
};

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(std::ceil(q * static_cast<double>(values.size()))) - 1];
}

void Measure(const SyntheticDrive& drive, const std::vector<GpsFix>& fixes, const std::vector<double>& lines,
             const std::vector<NamedMethod>& methods, std::vector<Errors>& errors) {
    const DriveOnGlobe globe;
    for (double distance : lines) {
        const test::LineEnds ends = test::LineAcross(drive.Track(), distance, globe);
        const LocalProjection projection({0.5 * (ends.end1.latitude + ends.end2.latitude),
                                          0.5 * (ends.end1.longitude + ends.end2.longitude)});
        const LineFrame line = LineFrameOf(projection, ends.end1, ends.end2);
        for (double truth : drive.PassingSeconds(distance)) {
            const int64_t truthMs = globe.startUtcMs + static_cast<int64_t>(truth * 1000.0);
            const auto begin = std::lower_bound(fixes.begin(), fixes.end(), truthMs - kWindowSeconds * 1000,
                                                [](const GpsFix& fix, double ms) { return fix.utcMs < ms; });
            const auto end = std::lower_bound(fixes.begin(), fixes.end(), truthMs + kWindowSeconds * 1000,
                                              [](const GpsFix& fix, double ms) { return fix.utcMs < ms; });
            if (begin == fixes.begin() || end == fixes.end()) continue;
            const std::vector<GpsFix> around(begin, end);
            for (size_t m = 0; m < methods.size(); ++m) {
                const std::optional<double> found = TimeOneCrossing(projection, line, around, methods[m].method);
                const double trueSeconds = static_cast<double>(globe.startUtcMs) / 1000.0 + truth;
                if (!found || std::fabs(*found - trueSeconds) > 0.5)
                    ++errors[m].missed;
                else
                    errors[m].ms.push_back(std::fabs(*found - trueSeconds) * 1000.0);
            }
        }
    }
}

void PrintSection() {
    const SyntheticTrack track;
    const SyntheticDrive drive(track, kLaps);
    const std::vector<NamedMethod> methods = {
        {"bowed line (the stopwatch's)", Bowed},
        {"straight line", Straight},
        {"constant acceleration along the straight line", ConstantAcceleration},
        {"cubic (Hermite)", Cubic},
        {"bowed line, positions smoothed over 5 fixes", SmoothedBowed(2)},
        {"bowed line, positions smoothed over 11 fixes", SmoothedBowed(5)},
    };
    std::printf("## GPS take-time: crossing-time error\n\n");
    std::printf(
        "Written by `build/host/bench/lapwatch_gps_bench`. A synthetic drive of %d laps of a closed %.1f km track "
        "(`tests/support/SyntheticDrive`: a speed profile that brakes at up to 9 m/s\xC2\xB2 and accelerates out "
        "of the bends, %.0f s a lap), fixes with the true speed and course at each rate, position noise white "
        "and independent east and north with the standard deviation given. Lines 60 m long across the track, up "
        "to %d of each kind; the error of each crossing against its exact instant, in ms: median / p99 / max "
        "(missed crossings in brackets). Compare with the press-to-record error of a key press above.\n\n",
        kLaps, track.Length() / 1000.0, drive.Duration() / kLaps, kLinesPerPlace);
    std::printf("| rate | noise | line | crossings | method | median | p99 | max |\n|---|---|---|---|---|---|---|---|\n");
    for (const double noise : {0.0, 0.3, 1.0}) {
        for (const int hz : {1, 5, 10, 25}) {
            FixOptions options;
            options.periodMs = 1000 / hz;
            options.firstFixMs = 13;
            options.noiseMetres = noise;
            const std::vector<GpsFix> fixes = FixesOf(drive, options);
            for (const Place place : {Place::Straight, Place::Braking, Place::Bend}) {
                std::vector<Errors> errors(methods.size());
                Measure(drive, fixes, LinesAt(track, drive, place), methods, errors);
                for (size_t m = 0; m < methods.size(); ++m) {
                    const Errors& e = errors[m];
                    std::printf("| %d Hz | %.1f m | %s | %zu%s | %s | %.3f | %.3f | %.3f |\n", hz, noise,
                                kPlaceNames[static_cast<int>(place)], e.ms.size(),
                                e.missed ? (" (" + std::to_string(e.missed) + " missed)").c_str() : "",
                                methods[m].name, Quantile(e.ms, 0.5), Quantile(e.ms, 0.99), Quantile(e.ms, 1.0));
                }
            }
        }
    }
    std::printf("\n");
}

// The instants, on the stopwatch's clock from the first sentence's arrival,
// at which the core closed a segment while the case's sentences and presses
// came in their order.
std::vector<double> ClosingInstants(const test::GpsCase& gpsCase) {
    test::ScopedWorkingDirectory folder;
    test::WriteFile("stopwatch.ini", "[init]\r\nlogging=0\r\nkeylock=0\r\n\r\n[gps]\r\nline=" +
                                         LineText({gpsCase.line.end1, gpsCase.line.end2}) + "\r\n");
    SimulatedStopwatch stopwatch;
    std::vector<double> closings;
    int lap = 0;
    test::PlayGpsCase(stopwatch, gpsCase, gpsCase.pressesMs, [&] {
        if (stopwatch.dlg.GetTrial().m_nCurLap > lap && lap > 0) closings.push_back(static_cast<double>(stopwatch.dlg.GetTrial().m_tLapStart));
        lap = stopwatch.dlg.GetTrial().m_nCurLap;
    });
    return closings;
}

struct CaseErrors {
    std::vector<double> ms;
    int missed = 0;
    int extra = 0;
};

// Each true closing takes the nearest closing within half the way to its
// neighbours; a closing that none takes is extra.
CaseErrors CompareClosings(const std::vector<double>& truth, const std::vector<double>& closings) {
    CaseErrors errors;
    std::vector<bool> used(closings.size(), false);
    for (size_t i = 0; i < truth.size(); ++i) {
        const double from = i == 0 ? -1e300 : 0.5 * (truth[i - 1] + truth[i]);
        const double to = i + 1 == truth.size() ? 1e300 : 0.5 * (truth[i] + truth[i + 1]);
        std::optional<size_t> nearest;
        for (size_t c = 0; c < closings.size(); ++c)
            if (!used[c] && closings[c] >= from && closings[c] < to &&
                (!nearest || std::fabs(closings[c] - truth[i]) < std::fabs(closings[*nearest] - truth[i])))
                nearest = c;
        if (!nearest) {
            ++errors.missed;
            continue;
        }
        used[*nearest] = true;
        errors.ms.push_back(std::fabs(closings[*nearest] - truth[i]));
    }
    errors.extra = static_cast<int>(std::count(used.begin(), used.end(), false));
    return errors;
}

// A quantile to the microsecond; a dash when nothing was closed near the truth.
std::string Milliseconds(const std::vector<double>& values, double q) {
    if (values.empty()) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", Quantile(values, q));
    return text;
}

void PrintCasesSection() {
    std::printf("## GPS take-time: the ways a drive goes wrong\n\n");
    std::printf(
        "Written by `build/host/bench/lapwatch_gps_bench`. Each case of `tests/support/GpsCases` (a drive round the "
        "20.8 km track, the press that starts the session a minute after the car passed the line, then two "
        "crossings that close segments; the case's fault before the session, near the first of them or in the "
        "segment after it) run through the stopwatch's core on the simulated clock, its sentences arriving as the "
        "case stamps them, the crew's presses between. The instant each segment closed against the true instant "
        "that closes it, in ms: median / p99 / max; true closings without a segment closed near them are missed, "
        "segments closed beside them extra.\n\n");
    std::printf("| case | rate | closings | median | p99 | max | missed | extra |\n|---|---|---|---|---|---|---|---|\n");
    const auto printCase = [](const std::string& name, int hz) {
        const std::optional<test::GpsCase> gpsCase = test::MakeGpsCase(name, hz);
        const CaseErrors errors = CompareClosings(gpsCase->closingMs, ClosingInstants(*gpsCase));
        std::printf("| %s | %d Hz | %zu | %s | %s | %s | %d | %d |\n", name.c_str(), 1000 / gpsCase->periodMs,
                    gpsCase->closingMs.size(), Milliseconds(errors.ms, 0.5).c_str(),
                    Milliseconds(errors.ms, 0.99).c_str(), Milliseconds(errors.ms, 1.0).c_str(), errors.missed,
                    errors.extra);
    };
    for (const int hz : {1, 5, 10, 25}) printCase("clean", hz);
    for (const std::string& name : test::GpsCaseNames())
        if (name != "clean") printCase(name, 0);
    std::printf("\n");
}

}  // namespace
}  // namespace lapwatch

int main() {
    lapwatch::PrintSection();
    lapwatch::PrintCasesSection();
    return 0;
}
