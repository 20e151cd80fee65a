/*
 * Builds a closed track as a smooth curve, works out a drive round it with known times, and turns
 * that motion into GPS fixes, NMEA sentences and timed arrivals. The track tabulates distance
 * against curve parameter; the drive samples the track's curvature at each metre and tabulates
 * speed and time. Place and velocity by seconds then go through a TimedPath to FixesAlong, whose
 * fixes the sentence builders print. Stops and shifted starts are wrapped round the same drive by
 * changing its clock or its distance. Drives keep a reference to their track, and the wrapped
 * paths one to their drive, so the referenced objects must outlive them.
 */
#include "tests/support/SyntheticDrive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lapwatch::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kStepsPerPiece = 4000;
// In units of the curve parameter, where one unit is one piece of the outline.
constexpr double kDerivativeStep = 1e-6;

// A loop of the Nordschleife's kind, in kilometres before scaling: long
// straights, fast sweepers and tight corners, the start and finish straight first.
const Vec2 kOutline[] = {
    {0.0, 0.0},   {0.6, 0.05},  {1.2, 0.0},   {1.5, 0.3},   {1.45, 0.7}, {1.8, 0.9},   {2.4, 0.85},
    {2.9, 1.2},   {3.0, 1.6},   {3.5, 1.75},  {4.2, 1.6},   {4.8, 1.9},  {5.1, 2.3},   {5.0, 2.6},
    {5.4, 2.8},   {6.1, 2.7},   {6.8, 2.9},   {7.2, 2.6},   {7.0, 2.2},  {7.4, 1.9},   {7.3, 1.5},
    {6.6, 1.3},   {6.2, 1.0},   {5.4, 0.9},   {4.9, 0.6},   {4.2, 0.5},  {3.6, 0.2},   {3.1, -0.2},
    {2.4, -0.4},  {1.7, -0.5},  {1.0, -0.35}, {0.4, -0.3},  {-0.2, -0.25}, {-0.45, -0.1},
};

// Two straights and two half circles, the start on the first straight.
const Vec2 kOvalOutline[] = {
    {0.0, 0.0}, {1.0, 0.0}, {2.0, 0.1}, {2.5, 0.6}, {2.5, 1.4}, {2.0, 1.9}, {1.0, 2.0},
    {0.0, 2.0}, {-1.0, 2.0}, {-2.0, 1.9}, {-2.5, 1.4}, {-2.5, 0.6}, {-2.0, 0.1}, {-1.0, 0.0},
};

// Centripetal Catmull-Rom (Barry and Goldman): no cusps or loops where the
// outline's points lie unevenly.
Vec2 CatmullRom(const Vec2 p[4], double u) {
    // Knots lie apart by the square root of the distance between points. Two equal neighbouring
    // points would give equal knots and a division by zero below.
    double t[4] = {0.0};
    for (int i = 1; i < 4; ++i) t[i] = t[i - 1] + std::sqrt(Length(p[i] - p[i - 1]));
    // Only the span from p[1] to p[2] is drawn: u = 0 gives p[1] and u = 1 gives p[2]. The outer
    // points just shape the ends, so neighbouring pieces join smoothly.
    const double at = t[1] + u * (t[2] - t[1]);
    auto lerp = [](Vec2 a, Vec2 b, double ta, double tb, double x) {
        return ((tb - x) / (tb - ta)) * a + ((x - ta) / (tb - ta)) * b;
    };
    const Vec2 a1 = lerp(p[0], p[1], t[0], t[1], at), a2 = lerp(p[1], p[2], t[1], t[2], at),
               a3 = lerp(p[2], p[3], t[2], t[3], at);
    const Vec2 b1 = lerp(a1, a2, t[0], t[2], at), b2 = lerp(a2, a3, t[1], t[3], at);
    return lerp(b1, b2, t[1], t[2], at);
}

// Positive when b points to the left of a, with x east and y north.
double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// fmod keeps the sign of the value, hence the added period: -0.5 round 34 gives 33.5. A tiny
// negative value can round up to the period itself, so callers clamp their index.
double Wrapped(double value, double period) {
    const double wrapped = std::fmod(value, period);
    return wrapped < 0.0 ? wrapped + period : wrapped;
}

}  // namespace

std::vector<Vec2> OvalOutline() { return std::vector<Vec2>(std::begin(kOvalOutline), std::end(kOvalOutline)); }

SyntheticTrack::SyntheticTrack(double lengthMetres)
    : SyntheticTrack(std::vector<Vec2>(std::begin(kOutline), std::end(kOutline)), lengthMetres) {}

SyntheticTrack::SyntheticTrack(std::vector<Vec2> outline, double lengthMetres) : m_outline(std::move(outline)) {
    // The first pass finds the length in the outline's own unit, which gives the scale. The second
    // must follow the scaling, because the table has to hold metres.
    MeasureCurve();
    const double scale = lengthMetres / m_distanceAt.back();
    for (Vec2& point : m_outline) point = scale * point;
    MeasureCurve();
    // Taken from the table and not from the argument, so that wrapping a distance round the lap
    // agrees with the table's last entry to the last bit.
    m_length = m_distanceAt.back();
}

// Sums short chords along the curve. The table gets one entry more than it has steps: 14 outline
// points give 56001. The last parameter wraps to 0, so the final chord closes the loop.
void SyntheticTrack::MeasureCurve() {
    m_distanceAt.assign(1, 0.0);
    Vec2 previous = CurveAt(0.0);
    for (int i = 1; i <= OutlinePoints() * kStepsPerPiece; ++i) {
        const Vec2 next = CurveAt(static_cast<double>(i) / kStepsPerPiece);
        m_distanceAt.push_back(m_distanceAt.back() + lapwatch::Length(next - previous));
        previous = next;
    }
}

Vec2 SyntheticTrack::CurveAt(double parameter) const {
    const int points = OutlinePoints();
    const double wrapped = Wrapped(parameter, points);
    // Wrapped may return the period itself; the clamp then gives the end of the last piece instead
    // of an index past it.
    const int piece = std::min(static_cast<int>(wrapped), points - 1);
    Vec2 p[4];
    // Piece n runs from outline point n to n + 1 and needs a neighbour on both sides. Adding the
    // point count before the remainder keeps the index from going negative: piece 0 starts with
    // the last point.
    for (int i = 0; i < 4; ++i) p[i] = m_outline[(piece + i - 1 + points) % points];
    return CatmullRom(p, wrapped - piece);
}

Vec2 SyntheticTrack::CurveDerivativeAt(double parameter) const {
    // Central difference; CurveAt wraps the parameter, so it also holds across the start and
    // finish.
    return (0.5 / kDerivativeStep) * (CurveAt(parameter + kDerivativeStep) - CurveAt(parameter - kDerivativeStep));
}

// Between two steps of the table the parameter goes with the distance in a
// straight line, so the place is an exact function of the distance.
double SyntheticTrack::ParameterAt(double distance, double& metresPerUnit) const {
    const double wrapped = Wrapped(distance, m_length);
    // The last entry not beyond the distance starts the step. The upper clamp leaves room for step
    // + 1 when the distance equals the full length.
    const size_t step = std::min<size_t>(
        std::upper_bound(m_distanceAt.begin(), m_distanceAt.end(), wrapped) - m_distanceAt.begin() - 1,
        m_distanceAt.size() - 2);
    // The slope of this step of the table. With 0.15 m between entries it is 600 m a unit; 0.06 m
    // into step 10 the parameter is then (10 + 0.06 · 4000 / 600) / 4000 = 0.0026.
    metresPerUnit = (m_distanceAt[step + 1] - m_distanceAt[step]) * kStepsPerPiece;
    return (static_cast<double>(step) + (wrapped - m_distanceAt[step]) * kStepsPerPiece / metresPerUnit) /
           kStepsPerPiece;
}

Vec2 SyntheticTrack::PlaceAt(double distance) const {
    double metresPerUnit;
    return CurveAt(ParameterAt(distance, metresPerUnit));
}

Vec2 SyntheticTrack::DirectionAt(double distance) const {
    double metresPerUnit;
    const double parameter = ParameterAt(distance, metresPerUnit);
    // Chain rule: change by parameter over metres by parameter is change by metre. The slope comes
    // from a chord, so the length is 1 only very nearly.
    return (1.0 / metresPerUnit) * CurveDerivativeAt(parameter);
}

double SyntheticTrack::CurvatureAt(double distance) const {
    const double step = 0.5;
    const Vec2 before = DirectionAt(distance - step), after = DirectionAt(distance + step);
    // The cross product of two unit directions is the sine of the angle between them, for small
    // angles the angle itself. Over the metre between them it is the curvature, positive in a left
    // bend.
    return Cross(before, after) / (2.0 * step);
}

SyntheticDrive::SyntheticDrive(const SyntheticTrack& track, int laps, const DriveLimits& limits) : m_track(track) {
    // Whole metres only: the drive ends at the metre nearest to its laps' length. The tables need
    // at least two entries, so the drive must cover a metre or more.
    const size_t metres = static_cast<size_t>(std::lround(track.Length() * laps));
    m_speedAt.resize(metres + 1);
    for (size_t i = 0; i <= metres; ++i) {
        const double curvature = std::fabs(track.CurvatureAt(static_cast<double>(i)));
        // Grip allows v² · curvature up to the lateral limit: 9 m/s² in a bend of 100 m radius
        // gives 30 m/s. The floor on the curvature avoids dividing by zero on a straight.
        m_speedAt[i] = std::min(limits.topSpeed, std::sqrt(limits.lateral / std::max(curvature, 1e-9)));
    }
    m_speedAt[0] = std::min(m_speedAt[0], limits.startSpeed);
    // Forward pass: v² grows by twice the acceleration over each metre. The pull fades with speed,
    // and the 0.2 left over lets the car reach top speed rather than only approach it. From 25 m/s
    // the pull is about 4.39, so the next metre allows 25.17.
    for (size_t i = 1; i <= metres; ++i) {
        const double v = m_speedAt[i - 1];
        const double pull = limits.acceleration * (1.0 - (v / limits.topSpeed) * (v / limits.topSpeed)) + 0.2;
        m_speedAt[i] = std::min(m_speedAt[i], std::sqrt(v * v + 2.0 * pull));
    }
    // Backward pass, from the end so that each metre sees the already lowered speed ahead. It
    // lowers a speed only to one no less than the next, so the forward pass's acceleration limit
    // still holds.
    for (size_t i = metres; i-- > 0;)
        m_speedAt[i] = std::min(m_speedAt[i], std::sqrt(m_speedAt[i + 1] * m_speedAt[i + 1] + 2.0 * limits.braking));
    m_secondsAt.assign(1, 0.0);
    // A metre at constant acceleration takes the metre over the mean of its two end speeds.
    for (size_t i = 1; i <= metres; ++i) m_secondsAt.push_back(m_secondsAt.back() + 2.0 / (m_speedAt[i - 1] + m_speedAt[i]));
}

size_t SyntheticDrive::CellAt(double seconds) const {
    const size_t after = std::upper_bound(m_secondsAt.begin(), m_secondsAt.end(), seconds) - m_secondsAt.begin();
    // Instants before the start use the first metre and those at or after the end the last, so
    // callers can read cell + 1 without a check.
    return std::clamp<size_t>(after, 1, m_secondsAt.size() - 1) - 1;
}

// Constant acceleration within a metre: d = v·τ + a·τ²/2.
double SyntheticDrive::DistanceAt(double seconds) const {
    const size_t cell = CellAt(seconds);
    const double v = m_speedAt[cell];
    // From v1² - v0² = 2a over one metre. Speeds of 20 and 21 give a = 20.5, and after 2 / 41 s
    // the formula below yields exactly the full metre.
    const double a = 0.5 * (m_speedAt[cell + 1] * m_speedAt[cell + 1] - v * v);
    const double tau = seconds - m_secondsAt[cell];
    return static_cast<double>(cell) + v * tau + 0.5 * a * tau * tau;
}

double SyntheticDrive::SecondsAt(double distance) const {
    // The distance must not be negative, as it is cast to an unsigned index. The drive's very end
    // falls into the last metre.
    const size_t cell = std::min(static_cast<size_t>(distance), m_speedAt.size() - 2);
    const double v = m_speedAt[cell];
    const double a = 0.5 * (m_speedAt[cell + 1] * m_speedAt[cell + 1] - v * v);
    const double d = distance - static_cast<double>(cell);
    // Solves DistanceAt's equation for the time, in the form that also works when the acceleration
    // is zero and the usual one would divide by it.
    return m_secondsAt[cell] + 2.0 * d / (v + std::sqrt(v * v + 2.0 * a * d));
}

double SyntheticDrive::SpeedAt(double seconds) const {
    const size_t cell = CellAt(seconds);
    const double v = m_speedAt[cell];
    const double a = 0.5 * (m_speedAt[cell + 1] * m_speedAt[cell + 1] - v * v);
    return v + a * (seconds - m_secondsAt[cell]);
}

Vec2 SyntheticDrive::VelocityAt(double seconds) const {
    return SpeedAt(seconds) * m_track.DirectionAt(DistanceAt(seconds));
}

std::vector<double> SyntheticDrive::PassingSeconds(double lapDistance) const {
    std::vector<double> passings;
    // Steps by the track's own length, not by the rounded metres of the drive. With two laps of
    // 20800 m, a lap distance of 500 is passed at about 500 and 21300 m.
    for (double distance = lapDistance; distance < DistanceCovered(); distance += m_track.Length())
        passings.push_back(SecondsAt(distance));
    return passings;
}

std::vector<GpsFix> FixesOf(const SyntheticDrive& drive, const FixOptions& options, const DriveOnGlobe& globe) {
    return FixesAlong({drive.Duration(), [&](double seconds) { return drive.PlaceAt(seconds); },
                       [&](double seconds) { return drive.VelocityAt(seconds); }},
                      options, globe);
}

std::vector<GpsFix> FixesAlong(const TimedPath& path, const FixOptions& options, const DriveOnGlobe& globe) {
    const LocalProjection projection(globe.origin);
    std::mt19937_64 random(options.seed);
    // The distribution requires a deviation above zero, so without noise it gets 1 and the scale
    // of 0 cancels what is drawn.
    std::normal_distribution<double> noise(0.0, options.noiseMetres > 0.0 ? options.noiseMetres : 1.0);
    const double noiseScale = options.noiseMetres > 0.0 ? 1.0 : 0.0;
    std::vector<GpsFix> fixes;
    // The period must be positive or the loop would not end. A fix exactly at the path's end
    // counts: one second at 100 ms gives 11 fixes.
    for (int64_t ms = options.firstFixMs; ms <= path.duration * 1000.0; ms += options.periodMs) {
        const double seconds = static_cast<double>(ms) / 1000.0;
        // Skipped epochs draw no noise, so with the same seed the fixes after a dropout carry
        // other noise than in a run without it.
        if (seconds >= options.dropoutFrom && seconds < options.dropoutFrom + options.dropoutSeconds) continue;
        const Vec2 place = path.placeAt(seconds) + noiseScale * Vec2{noise(random), noise(random)};
        fixes.push_back(FixAt(projection, globe.startUtcMs + ms, place, path.velocityAt(seconds)));
    }
    return fixes;
}

GpsFix FixAt(const LocalProjection& projection, int64_t utcMs, Vec2 place, Vec2 velocity) {
    const LatLon degrees = projection.ToDegrees(place);
    GpsFix fix;
    fix.utcMs = utcMs;
    fix.dated = true;
    fix.valid = true;
    fix.latitude = degrees.latitude;
    fix.longitude = degrees.longitude;
    fix.speedMs = Length(velocity);
    // East goes first, so the angle runs clockwise from north: due east gives 90, due west -90 and
    // then 270. A standing car gets course 0.
    const double course = std::atan2(velocity.x, velocity.y) * 180.0 / kPi;
    fix.courseDeg = course < 0.0 ? course + 360.0 : course;
    return fix;
}

namespace {

std::string WithChecksum(const std::string& body) {
    unsigned sum = 0;
    // The checksum covers what lies between the $ and the *, neither included.
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// ddmm.mmmmmmm,N (degreeDigits 2) or dddmm.mmmmmmm,E (3).
std::string AngleField(double degrees, int degreeDigits, char positive, char negative) {
    const double absolute = std::fabs(degrees);
    int whole = static_cast<int>(absolute);
    double minutes = (absolute - whole) * 60.0;
    // Minutes this near to 60 would print as 60.0000000, so they carry into the degrees. An
    // ordinary 50.3356 becomes 50 and 20.136, printed as 5020.1360000.
    if (minutes >= 59.99999995) {
        ++whole;
        minutes = 0.0;
    }
    char field[32];
    std::snprintf(field, sizeof field, "%0*d%010.7f,%c", degreeDigits, whole, minutes,
                  degrees < 0.0 ? negative : positive);
    return field;
}

}  // namespace

namespace {

// hhmmss.sss and ddmmyy as the sentences carry them; a leap second reads
// 23:59:60 of the day before.
struct TimeFields {
    std::string time;
    std::string date;
};

TimeFields TimeFieldsOf(int64_t utcMs, bool leapSecond) {
    const int64_t day = utcMs / 86400000 - (leapSecond ? 1 : 0);
    const int64_t dayMs = utcMs - day * 86400000;  // up to 86400999 in the leap second
    const int hours = static_cast<int>(std::min<int64_t>(dayMs / 3600000, 23));
    const int minutes = static_cast<int>(std::min<int64_t>((dayMs - hours * 3600000LL) / 60000, 59));
    const int64_t secondMs = dayMs - hours * 3600000LL - minutes * 60000LL;
    const CivilDate date = CivilDateOf(day);
    char time[16], dateText[8];
    std::snprintf(time, sizeof time, "%02d%02d%02d.%03d", hours, minutes, static_cast<int>(secondMs / 1000),
                  static_cast<int>(secondMs % 1000));
    std::snprintf(dateText, sizeof dateText, "%02d%02d%02d", date.day, date.month, date.year % 100);
    return {time, dateText};
}

std::string PositionFields(const GpsFix& fix) {
    return AngleField(*fix.latitude, 2, 'N', 'S') + "," + AngleField(*fix.longitude, 3, 'E', 'W');
}

std::string RmcOf(const GpsFix& fix, bool leapSecond) {
    const TimeFields when = TimeFieldsOf(fix.utcMs, leapSecond);
    char motion[32];
    // Metres a second to knots: 25 m/s prints as 48.596. Speed and course must be set in the fix.
    std::snprintf(motion, sizeof motion, "%.3f,%.2f", *fix.speedMs * 3600.0 / 1852.0, *fix.courseDeg);
    return WithChecksum("GNRMC," + when.time + ",A," + PositionFields(fix) + "," + motion + "," + when.date + ",,,A");
}

std::string GgaOf(const GpsFix& fix, bool leapSecond) {
    return WithChecksum("GNGGA," + TimeFieldsOf(fix.utcMs, leapSecond).time + "," + PositionFields(fix) +
                        ",1,12,0.7,620.0,M,47.0,M,,");
}

// A sentence as one line of the arrivals file.
std::string WithoutLineEnd(const std::string& sentence) { return sentence.substr(0, sentence.size() - 2); }

// An RMC of about 80 characters, at ten bits each, takes some 7 ms at 115200 Bd, so the GGA cannot
// arrive sooner.
constexpr int64_t kGgaAfterRmcMs = 8;

}  // namespace

std::string NmeaOf(const std::vector<GpsFix>& fixes) {
    std::string text;
    for (const GpsFix& fix : fixes) text += RmcOf(fix, false) + GgaOf(fix, false);
    return text;
}

std::vector<SentenceArrival> ArrivalsOf(const std::vector<ReceiverEpoch>& epochs) {
    std::vector<SentenceArrival> arrivals;
    for (const ReceiverEpoch& epoch : epochs) {
        // A GGA sent alone takes the epoch's arrival itself; the delay applies only behind an RMC.
        const bool rmc = epoch.sends != ReceiverEpoch::Sends::GgaOnly;
        if (rmc) arrivals.push_back({epoch.arrivalMs, WithoutLineEnd(RmcOf(epoch.fix, epoch.leapSecond))});
        if (epoch.sends != ReceiverEpoch::Sends::RmcOnly)
            arrivals.push_back(
                {epoch.arrivalMs + (rmc ? kGgaAfterRmcMs : 0), WithoutLineEnd(GgaOf(epoch.fix, epoch.leapSecond))});
    }
    // Counts from the first sentence in the list. Epochs arriving at 5000 and 5100 with both
    // sentences give 0, 8, 100 and 108.
    const int64_t firstMs = arrivals.empty() ? 0 : arrivals.front().ms;
    for (SentenceArrival& arrival : arrivals) arrival.ms -= firstMs;
    return arrivals;
}

std::string ArrivalsText(const std::vector<SentenceArrival>& arrivals) {
    std::string text;
    for (const SentenceArrival& arrival : arrivals) text += std::to_string(arrival.ms) + "\t" + arrival.sentence + "\n";
    return text;
}

namespace {

// Where the drive's clock stands at a moment of the car with the stop, and
// the share of the drive's speed the car has then.
struct StopClock {
    double driveSeconds;
    double speedShare;
};

StopClock StopClockAt(const SyntheticDrive& drive, const StopOnTheWay& stop, double seconds) {
    const double brake = stop.brakeSeconds, standsAt = drive.SecondsAt(stop.atDistance);
    // While braking evenly the drive's clock runs at half pace on average, so it gains half the
    // braking time. Starting that much earlier lands it exactly on standsAt. For standsAt 100, 4 s
    // of braking and 20 s standing, the car brakes at 98, stands from 102, pulls away at 122 and
    // is back at full pace at 126.
    const double brakeFrom = standsAt - 0.5 * brake;
    const double standFrom = brakeFrom + brake, pullFrom = standFrom + stop.standSeconds;
    if (seconds <= brakeFrom) return {seconds, 1.0};
    if (seconds <= standFrom) {
        const double u = seconds - brakeFrom;
        // The clock is the integral of the falling share: 2 s into a 4 s braking it reads 99.5 in
        // that example, at share 0.5. A braking time of zero never gets here, so nothing is
        // divided by it.
        return {brakeFrom + u - u * u / (2.0 * brake), 1.0 - u / brake};
    }
    if (seconds <= pullFrom) return {standsAt, 0.0};
    if (seconds <= pullFrom + brake) {
        const double u = seconds - pullFrom;
        return {standsAt + u * u / (2.0 * brake), u / brake};
    }
    return {seconds - brake - stop.standSeconds, 1.0};
}

// The same scatter for the same millisecond, however often it is asked.
Vec2 ScatterAt(double seconds, double metres) {
    // Seeding from the millisecond keeps the path a pure function of time, whatever the order or
    // number of calls.
    std::mt19937_64 random(static_cast<uint64_t>(std::llround(seconds * 1000.0)) * 2654435761u + 17);
    std::normal_distribution<double> noise(0.0, metres);
    const double east = noise(random);
    return {east, noise(random)};
}

}  // namespace

TimedPath WithStop(const SyntheticDrive& drive, const StopOnTheWay& stop) {
    // The exact comparison works because the standing phase returns a literal 0.0.
    const auto standing = [&drive, stop](double seconds) { return StopClockAt(drive, stop, seconds).speedShare == 0.0; };
    return {drive.Duration() + stop.brakeSeconds + stop.standSeconds,
            [&drive, stop, standing](double seconds) {
                const Vec2 place = drive.PlaceAt(StopClockAt(drive, stop, seconds).driveSeconds);
                return standing(seconds) ? place + ScatterAt(seconds, stop.noiseMetres) : place;
            },
            [&drive, stop](double seconds) {
                const StopClock at = StopClockAt(drive, stop, seconds);
                // Slowing the clock scales the velocity by the same share, so it is zero while the
                // car stands, even though its position scatters.
                return at.speedShare * drive.VelocityAt(at.driveSeconds);
            }};
}

// Inverts StopClockAt phase by phase, so the two must change together.
double SecondsWithStop(const SyntheticDrive& drive, const StopOnTheWay& stop, double distance) {
    const double brake = stop.brakeSeconds, standsAt = drive.SecondsAt(stop.atDistance);
    const double brakeFrom = standsAt - 0.5 * brake;
    const double driveSeconds = drive.SecondsAt(distance);
    if (driveSeconds <= brakeFrom) return driveSeconds;
    // Solves the braking clock for the time: drive second 99.5 in the example above gives 2 s of
    // braking, so 100. The stopping point gives 102, the moment of arrival. The max catches a root
    // just below zero from rounding there.
    if (driveSeconds <= standsAt)
        return brakeFrom + brake * (1.0 - std::sqrt(std::max(0.0, 1.0 - 2.0 * (driveSeconds - brakeFrom) / brake)));
    const double pullFrom = brakeFrom + brake + stop.standSeconds;
    if (driveSeconds <= standsAt + 0.5 * brake) return pullFrom + std::sqrt(2.0 * brake * (driveSeconds - standsAt));
    return driveSeconds + brake + stop.standSeconds;
}

// Only the place is shifted, and the track wraps it round the lap. The speed at each second stays
// the one worked out from the track's start, not for the bends now met.
TimedPath DriveFrom(const SyntheticDrive& drive, double startMetres) {
    const SyntheticTrack& track = drive.Track();
    return {drive.Duration(),
            [&drive, &track, startMetres](double seconds) {
                return track.PlaceAt(startMetres + drive.DistanceAt(seconds));
            },
            [&drive, &track, startMetres](double seconds) {
                return drive.SpeedAt(seconds) * track.DirectionAt(startMetres + drive.DistanceAt(seconds));
            }};
}

GpsFix Displaced(const GpsFix& fix, Vec2 byMetres, const DriveOnGlobe& globe) {
    const LocalProjection projection(globe.origin);
    // The globe must be the one the fix was made with, as the metres are added in the plane round
    // its origin.
    const LatLon moved = projection.ToDegrees(projection.ToLocal({*fix.latitude, *fix.longitude}) + byMetres);
    GpsFix displaced = fix;
    displaced.latitude = moved.latitude;
    displaced.longitude = moved.longitude;
    return displaced;
}

// Of two equally near fixes the first wins. An empty list gives 0, which is then no valid index.
size_t FixNearest(const std::vector<GpsFix>& fixes, int64_t utcMs) {
    const auto nearest = std::min_element(fixes.begin(), fixes.end(), [utcMs](const GpsFix& a, const GpsFix& b) {
        return std::llabs(a.utcMs - utcMs) < std::llabs(b.utcMs - utcMs);
    });
    return static_cast<size_t>(nearest - fixes.begin());
}

LineEnds LineAcross(const SyntheticTrack& track, double lapDistance, const DriveOnGlobe& globe) {
    const LocalProjection projection(globe.origin);
    const Vec2 place = track.PlaceAt(lapDistance);
    const Vec2 direction = track.DirectionAt(lapDistance);
    // A quarter turn to the left: heading north (0, 1) gives west (-1, 0). Dividing by the
    // direction's length makes each half exact although that length is only nearly 1.
    const Vec2 left = (0.5 * kSetLineLengthMetres / Length(direction)) * Vec2{-direction.y, direction.x};
    return {projection.ToDegrees(place + left), projection.ToDegrees(place - left)};
}

}  // namespace lapwatch::test
