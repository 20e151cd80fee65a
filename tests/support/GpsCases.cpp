#include "tests/support/GpsCases.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace lapwatch::test {
namespace {

constexpr double kLineAt = 1000.0;        // metres into the lap, on the start and finish straight
constexpr double kPressAfterPassingSeconds = 60.0;  // beyond the guard time of 30 s
constexpr double kDriveOnSeconds = 5.0;   // after the last crossing
constexpr double kMidSegmentSeconds = 100.0;  // into the segment after the first crossing
constexpr int64_t kLeapMidnightUtcMs = 1483228800000;  // 2017-01-01 00:00 UTC, after 2016-12-31 23:59:60

const SyntheticTrack& Track() {
    static const SyntheticTrack track;
    return track;
}

double Ms(double seconds) { return seconds * 1000.0; }
int64_t WholeMs(double seconds) { return std::llround(seconds * 1000.0); }

// A drive as its receiver sees it, on the stopwatch's clock from its first fix on.
struct Scene {
    TimedPath path;
    double lineAt = kLineAt;  // metres into the lap
    std::vector<double> pressSeconds;
    std::vector<double> closingSeconds;
    DriveOnGlobe globe;
    int firstFixMs = 0;  // the receiver's epochs after the drive's start
};

// The usual drive round the track: over the line, the press that starts the
// session well after it (a crossing within the guard time after a press is
// the press's own), then two crossings of the line.
struct UsualDrive {
    explicit UsualDrive(double lineAt = kLineAt) : drive(Track(), 3) {
        const std::vector<double> passings = drive.PassingSeconds(lineAt);
        scene.path = {passings[2] + kDriveOnSeconds, [this](double s) { return drive.PlaceAt(s); },
                      [this](double s) { return drive.VelocityAt(s); }};
        scene.lineAt = lineAt;
        scene.pressSeconds = {passings[0] + kPressAfterPassingSeconds};
        scene.closingSeconds = {passings[1], passings[2]};
    }
    double FirstCrossing() const { return scene.closingSeconds[0]; }

    SyntheticDrive drive;
    Scene scene;
};

std::vector<ReceiverEpoch> EpochsOf(const Scene& scene, int periodMs) {
    FixOptions options;
    options.periodMs = periodMs;
    options.firstFixMs = scene.firstFixMs;
    std::vector<ReceiverEpoch> epochs;
    for (const GpsFix& fix : FixesAlong(scene.path, options, scene.globe)) {
        ReceiverEpoch epoch;
        epoch.arrivalMs = fix.utcMs - scene.globe.startUtcMs;
        epoch.fix = fix;
        epochs.push_back(epoch);
    }
    return epochs;
}

GpsCase CaseOf(const Scene& scene, int periodMs, const std::vector<ReceiverEpoch>& epochs) {
    GpsCase gpsCase;
    gpsCase.line = LineAcross(Track(), scene.lineAt, scene.globe);
    gpsCase.periodMs = periodMs;
    gpsCase.arrivals = ArrivalsOf(epochs);
    // The stopwatch's clock starts at the first sentence's arrival.
    const int64_t firstMs = epochs.front().arrivalMs;
    for (double seconds : scene.pressSeconds) gpsCase.pressesMs.push_back(WholeMs(seconds) - firstMs);
    for (double seconds : scene.closingSeconds) gpsCase.closingMs.push_back(Ms(seconds) - static_cast<double>(firstMs));
    return gpsCase;
}

// The epoch nearest an instant of the drive.
ReceiverEpoch& EpochAt(std::vector<ReceiverEpoch>& epochs, double seconds) {
    return *std::min_element(epochs.begin(), epochs.end(), [seconds](const ReceiverEpoch& a, const ReceiverEpoch& b) {
        return std::fabs(static_cast<double>(a.arrivalMs) - Ms(seconds)) <
               std::fabs(static_cast<double>(b.arrivalMs) - Ms(seconds));
    });
}

Vec2 Unit(Vec2 v) { return (1.0 / Length(v)) * v; }
Vec2 Left(Vec2 v) { return {-v.y, v.x}; }

GpsCase Clean(int periodMs) {
    const UsualDrive usual;
    return CaseOf(usual.scene, periodMs, EpochsOf(usual.scene, periodMs));
}

// One fix jumps by metres along the car's way (negative: back) or to its
// left, at an instant relative to the first crossing; which fix, firstAfter
// says: the first after the instant, else the nearest. The crossing falls
// late in its fix interval, where the fix after it decides most.
GpsCase Stray(int periodMs, double fromCrossing, double forward, double left, bool firstAfter) {
    UsualDrive usual;
    const int64_t lateInInterval = WholeMs(usual.FirstCrossing()) - periodMs * 4 / 5;
    usual.scene.firstFixMs = static_cast<int>((lateInInterval % periodMs + periodMs) % periodMs);
    std::vector<ReceiverEpoch> epochs = EpochsOf(usual.scene, periodMs);
    const double at = usual.FirstCrossing() + fromCrossing;
    ReceiverEpoch& epoch =
        firstAfter ? *std::find_if(epochs.begin(), epochs.end(), [at](const ReceiverEpoch& e) { return e.arrivalMs > Ms(at); })
                   : EpochAt(epochs, at);
    const Vec2 way = Unit(usual.drive.VelocityAt(static_cast<double>(epoch.arrivalMs) / 1000.0));
    epoch.fix = Displaced(epoch.fix, forward * way + left * Left(way), usual.scene.globe);
    return CaseOf(usual.scene, periodMs, epochs);
}

// The path before the drive, then the drive from its start.
TimedPath Then(const TimedPath& before, const TimedPath& after) {
    const double split = before.duration;
    return {split + after.duration,
            [=](double s) { return s < split ? before.placeAt(s) : after.placeAt(s - split); },
            [=](double s) { return s < split ? before.velocityAt(s) : after.velocityAt(s - split); }};
}

// A car waits near the line and then sets off from standstill: the drive
// begins after the wait, startMetres from the line, and the press that starts
// the session comes pressSeconds into the wait's path.
struct SetOff {
    SetOff(const TimedPath& wait, double startMetres, double pressSeconds)
        : drive(Track(), 3, Standstill()), path(Then(wait, DriveFrom(drive, startMetres))) {
        scene.lineAt = 0.0;
        scene.pressSeconds = {pressSeconds};
        for (double passing : drive.PassingSeconds(std::fmod(Track().Length() - startMetres, Track().Length())))
            if (wait.duration + passing > pressSeconds && scene.closingSeconds.size() < 2)
                scene.closingSeconds.push_back(wait.duration + passing);
        path.duration = scene.closingSeconds.back() + kDriveOnSeconds;
        scene.path = path;
    }
    static DriveLimits Standstill() {
        DriveLimits limits;
        limits.startSpeed = 0.0;
        return limits;
    }

    SyntheticDrive drive;
    TimedPath path;
    Scene scene;
};

// Along the track's start, metres from the line: standing there, or moving at a speed.
TimedPath StandingAt(double seconds, double metres) {
    return {seconds, [metres](double) { return Track().PlaceAt(metres); }, [](double) { return Vec2{}; }};
}

// In the pit lane before the start: the car stands past the line, reverses
// over it at 1 m/s, stands, and sets off 50 s before the first press.
GpsCase Reversing(int periodMs) {
    constexpr double kFrom = 8.0, kStand = 5.0, kSpeed = 1.0;
    const double reverseSeconds = 2.0 * kFrom / kSpeed;
    const TimedPath reversing{reverseSeconds, [=](double s) { return Track().PlaceAt(kFrom - kSpeed * s); },
                              [=](double s) { return -kSpeed * Track().DirectionAt(kFrom - kSpeed * s); }};
    const TimedPath wait = Then(Then(StandingAt(kStand, kFrom), reversing), StandingAt(kStand, -kFrom));
    const double overTheLine = kStand + kFrom / kSpeed;
    const SetOff setOff(wait, -kFrom, overTheLine + 50.0);
    return CaseOf(setOff.scene, periodMs, EpochsOf(setOff.scene, periodMs));
}

// Parked 3 m past the line, one fix lands 20 m behind it 50 s before the
// first press.
GpsCase ParkedMultipath(int periodMs) {
    constexpr double kParked = 3.0, kWait = 30.0, kStrayAt = 10.0;
    const SetOff setOff(StandingAt(kWait, kParked), kParked, kStrayAt + 50.0);
    std::vector<ReceiverEpoch> epochs = EpochsOf(setOff.scene, periodMs);
    ReceiverEpoch& stray = EpochAt(epochs, kStrayAt);
    stray.fix = Displaced(stray.fix, -(kParked + 20.0) * Unit(Track().DirectionAt(kParked)), setOff.scene.globe);
    return CaseOf(setOff.scene, periodMs, epochs);
}

// The car brakes to a standstill 0.2 m past the line at the first closing crossing,
// stands there for 20 s with 0.3 m of scatter, and drives on.
GpsCase StopOnLine(int periodMs) {
    UsualDrive usual;
    StopOnTheWay stop;
    stop.atDistance = kLineAt + Track().Length() + 0.2;
    Scene& scene = usual.scene;
    for (size_t lap = 0; lap < scene.closingSeconds.size(); ++lap)
        scene.closingSeconds[lap] = SecondsWithStop(usual.drive, stop, kLineAt + (lap + 1.0) * Track().Length());
    scene.path = WithStop(usual.drive, stop);
    scene.path.duration = scene.closingSeconds.back() + kDriveOnSeconds;
    return CaseOf(scene, periodMs, EpochsOf(scene, periodMs));
}

// A gap of 2.5 s in the fixes across the first crossing, the line where the
// place picks it.
GpsCase GapAcross(int periodMs, const std::function<double(const SyntheticDrive&)>& place, bool crewPresses) {
    constexpr double kGapSeconds = 2.5;
    const SyntheticDrive probe(Track(), 1);
    UsualDrive usual(place(probe));
    std::vector<ReceiverEpoch> epochs = EpochsOf(usual.scene, periodMs);
    const int64_t lastBefore = WholeMs(usual.FirstCrossing() - 0.5 * kGapSeconds) / periodMs * periodMs;
    epochs.erase(std::remove_if(epochs.begin(), epochs.end(),
                                [&](const ReceiverEpoch& e) {
                                    return e.arrivalMs > lastBefore && e.arrivalMs < lastBefore + WholeMs(kGapSeconds);
                                }),
                 epochs.end());
    // The crew, told that the receiver cannot time it, takes this crossing by hand.
    if (crewPresses) usual.scene.pressSeconds.push_back(usual.FirstCrossing() + 0.2);
    return CaseOf(usual.scene, periodMs, epochs);
}

// The straightest stretch at top speed: ±150 m of the least curvature.
double OnAStraight(const SyntheticDrive& drive) {
    const SyntheticTrack& track = drive.Track();
    double best = kLineAt, bestCurvature = 1e9;
    for (double at = 500.0; at < track.Length() - 500.0; at += 10.0) {
        double curvature = 0.0;
        bool topSpeed = true;
        for (double off = -150.0; off <= 150.0; off += 10.0) {
            curvature = std::max(curvature, std::fabs(track.CurvatureAt(at + off)));
            topSpeed = topSpeed && drive.SpeedAt(drive.SecondsAt(at + off)) > 0.99 * DriveLimits{}.topSpeed;
        }
        if (topSpeed && curvature < bestCurvature) bestCurvature = curvature, best = at;
    }
    return best;
}

// The tightest bend.
double InABend(const SyntheticDrive& drive) {
    const SyntheticTrack& track = drive.Track();
    double best = kLineAt, bestCurvature = 0.0;
    for (double at = 500.0; at < track.Length() - 500.0; at += 5.0)
        if (std::fabs(track.CurvatureAt(at)) > bestCurvature) bestCurvature = std::fabs(track.CurvatureAt(at)), best = at;
    return best;
}

// Every receiver time from an instant on, moved by stepMs: a step of the
// receiver's clock, mid-segment after the first crossing.
GpsCase TimeStep(int periodMs, int64_t stepMs) {
    const UsualDrive usual;
    std::vector<ReceiverEpoch> epochs = EpochsOf(usual.scene, periodMs);
    const double from = usual.FirstCrossing() + kMidSegmentSeconds;
    for (ReceiverEpoch& epoch : epochs)
        if (epoch.arrivalMs >= Ms(from)) epoch.fix.utcMs += stepMs;
    return CaseOf(usual.scene, periodMs, epochs);
}

// One RMC 3 s before the first crossing carries a time aheadMs ahead; the
// GGA of its epoch has the right one.
GpsCase OneSentenceAhead(int periodMs, int64_t aheadMs) {
    const UsualDrive usual;
    std::vector<ReceiverEpoch> epochs = EpochsOf(usual.scene, periodMs);
    ReceiverEpoch& epoch = EpochAt(epochs, usual.FirstCrossing() - 3.0);
    ReceiverEpoch gga = epoch;
    gga.sends = ReceiverEpoch::Sends::GgaOnly;
    gga.arrivalMs += 8;
    epoch.sends = ReceiverEpoch::Sends::RmcOnly;
    epoch.fix.utcMs += aheadMs;
    epochs.insert(std::find_if(epochs.begin(), epochs.end(), [&](const ReceiverEpoch& e) { return e.arrivalMs > epoch.arrivalMs; }),
                  gga);
    return CaseOf(usual.scene, periodMs, epochs);
}

// 2016-12-31 23:59:60 falls in the segment after the first crossing: the
// receiver counts the second, UTC in milliseconds does not.
GpsCase LeapSecond(int periodMs) {
    UsualDrive usual;
    const int64_t leapAtMs = WholeMs(std::ceil(usual.FirstCrossing() + kMidSegmentSeconds));
    usual.scene.globe.startUtcMs = kLeapMidnightUtcMs - leapAtMs;
    std::vector<ReceiverEpoch> epochs = EpochsOf(usual.scene, periodMs);
    for (ReceiverEpoch& epoch : epochs) {
        epoch.leapSecond = epoch.fix.utcMs >= kLeapMidnightUtcMs && epoch.fix.utcMs < kLeapMidnightUtcMs + 1000;
        if (epoch.fix.utcMs >= kLeapMidnightUtcMs + 1000) epoch.fix.utcMs -= 1000;
    }
    return CaseOf(usual.scene, periodMs, epochs);
}

GpsCase GgaOnly(int periodMs) {
    const UsualDrive usual;
    std::vector<ReceiverEpoch> epochs = EpochsOf(usual.scene, periodMs);
    for (ReceiverEpoch& epoch : epochs) epoch.sends = ReceiverEpoch::Sends::GgaOnly;
    return CaseOf(usual.scene, periodMs, epochs);
}

// The crew presses from habit 0.3 s after each crossing.
GpsCase HabitPress(int periodMs) {
    UsualDrive usual;
    for (double crossing : usual.scene.closingSeconds) usual.scene.pressSeconds.push_back(crossing + 0.3);
    return CaseOf(usual.scene, periodMs, EpochsOf(usual.scene, periodMs));
}

struct NamedCase {
    const char* name;
    int hz;  // its own rate
    std::function<GpsCase(int periodMs)> make;
};

const std::vector<NamedCase>& Cases() {
    static const std::vector<NamedCase> cases = {
        {"clean", 10, Clean},
        {"reversing-before-start", 10, Reversing},
        {"multipath-before-start", 10, ParkedMultipath},
        {"stray-forward-before-line", 10, [](int p) { return Stray(p, -0.5, 100.0, 0.0, false); }},
        {"stray-back-after-line", 10, [](int p) { return Stray(p, 0.3, -100.0, 0.0, false); }},
        {"stray-sideways-first-after-line", 10, [](int p) { return Stray(p, 0.0, 0.0, 50.0, true); }},
        {"stop-on-line", 10, StopOnLine},
        {"gap-on-straight", 10, [](int p) { return GapAcross(p, OnAStraight, false); }},
        {"gap-in-bend", 10, [](int p) { return GapAcross(p, InABend, true); }},
        {"time-steps-back-18s", 10, [](int p) { return TimeStep(p, -18000); }},
        {"sentence-ahead-18s", 10, [](int p) { return OneSentenceAhead(p, 18000); }},
        {"sentence-ahead-60s", 10, [](int p) { return OneSentenceAhead(p, 60000); }},
        {"sentence-ahead-1h", 10, [](int p) { return OneSentenceAhead(p, 3600000); }},
        {"leap-second", 10, LeapSecond},
        {"gga-only", 10, GgaOnly},
        {"habit-press-1hz", 1, HabitPress},
    };
    return cases;
}

}  // namespace

const std::vector<std::string>& GpsCaseNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const NamedCase& c : Cases()) all.push_back(c.name);
        return all;
    }();
    return names;
}

std::optional<GpsCase> MakeGpsCase(const std::string& name, int hz) {
    for (const NamedCase& c : Cases())
        if (name == c.name) return c.make(1000 / (hz > 0 ? hz : c.hz));
    return std::nullopt;
}

std::vector<double> TrueSegmentsMs(const GpsCase& gpsCase) {
    std::vector<double> segments;
    double from = static_cast<double>(gpsCase.pressesMs.front());
    for (double closing : gpsCase.closingMs) {
        segments.push_back(closing - from);
        from = closing;
    }
    return segments;
}

}  // namespace lapwatch::test
