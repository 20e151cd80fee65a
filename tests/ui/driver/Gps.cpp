// A trial taken by a GPS receiver: a synthetic drive round a quick oval,
// whose crossing instants are known exactly, is fed in real time to COM7 of
// the Wine prefix (GpsFeeder). After the operator's first press every segment
// is closed by a crossing and lasts the drive's time between its two
// crossings, within 10 ms; a segment's read-out and log line show its
// recorded milliseconds truncated to hundredths. On the way the receiver is
// unplugged and plugged back, sends garbage, and the operator presses from
// habit right after a crossing: timing goes on, no box, the press is ignored.
// The car stops on the line for a while, its positions scattered, and one fix
// jumps 100 m: each crossing is still taken once, at its instant.
// Without a line in stopwatch.ini the first press sets it and writes it there.
// The caption names each state of the receiver in turn, from the port missing
// to the rate found by the program, and a receiver lost during a session is
// heard once, and once again when it is back.

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "GpsFeeder.h"
#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"
#include "WorkFolder.h"
#include "gps/GpsSettings.h"
#include "gps/GpsState.h"
#include "tests/support/SyntheticDrive.h"

namespace lapwatch::uitest {

namespace {

namespace fs = std::filesystem;

constexpr double kLineAt = 185.0;  // metres into the lap, on the straight before the start
// Shorter than the drive to the first crossing (the first press comes before
// the drive starts), longer than a press from habit takes after a crossing.
constexpr wchar_t kGuardSeconds[] = L"4";
constexpr double kToleranceMs = 10;
constexpr wchar_t kDriveFile[] = L"drive.nmea";

// The fuel laps pass over one crossing (fuelcrossings=1, the default):
// segments 1 to 5 close at crossings 0 to 4, segments 6 to 11 at 6 to 11.
int ClosingCrossing(int segment) { return segment <= 5 ? segment - 1 : segment; }
constexpr int kTrialLaps = 12;  // to the crossing that closes segment 11

struct QuickDrive {
    explicit QuickDrive(int laps)
        : track(test::OvalOutline(), test::kQuickOvalMetres), drive(track, laps, test::kQuickOvalLimits) {}

    double LapSeconds() const {
        const std::vector<double> passings = drive.PassingSeconds(0.0);
        return passings[2] - passings[1];
    }
    // What a stop on the way adds to its lap.
    double StopSeconds() const { return stop ? stop->brakeSeconds + stop->standSeconds : 0.0; }

    // Every instant the car passes a distance along the lap.
    std::vector<double> PassingSeconds(double lapDistance) const {
        std::vector<double> passings = drive.PassingSeconds(lapDistance);
        if (!stop) return passings;
        for (size_t lap = 0; lap < passings.size(); ++lap)
            passings[lap] = test::SecondsWithStop(drive, *stop, lapDistance + lap * track.Length());
        return passings;
    }

    // The receiver's sentences at 10 Hz, with the stop and the stray fix.
    std::string Nmea() const {
        const test::TimedPath path = stop ? test::WithStop(drive, *stop)
                                          : test::TimedPath{drive.Duration(), [&](double s) { return drive.PlaceAt(s); },
                                                            [&](double s) { return drive.VelocityAt(s); }};
        std::vector<GpsFix> fixes = test::FixesAlong(path, {});
        if (strayAtSeconds) {
            const test::DriveOnGlobe globe;
            GpsFix& stray = fixes[test::FixNearest(fixes, globe.startUtcMs + std::llround(*strayAtSeconds * 1000.0))];
            const Vec2 way = path.velocityAt(static_cast<double>(stray.utcMs - globe.startUtcMs) / 1000.0);
            stray = test::Displaced(stray, (strayMetres / Length(way)) * way, globe);
        }
        return test::NmeaOf(fixes);
    }

    test::SyntheticTrack track;
    test::SyntheticDrive drive;
    std::optional<test::StopOnTheWay> stop;
    std::optional<double> strayAtSeconds;  // the fix then lands strayMetres ahead along the car's way, or back
    double strayMetres = 0.0;
};

// The trial's car stands on the line at the crossing that closes segment 3,
// 0.2 m past it, for 8 s with its positions scattered by 0.3 m; one fix 0.3 s
// after the crossing that closes segment 9 lands 100 m back.
constexpr int kStopClosingSegment = 3;
constexpr int kStrayAfterSegment = 9;

void AddTrialFaults(QuickDrive& quick) {
    test::StopOnTheWay stop;
    stop.atDistance = kLineAt + ClosingCrossing(kStopClosingSegment) * quick.track.Length() + 0.2;
    stop.brakeSeconds = 3.0;
    stop.standSeconds = 8.0;
    quick.stop = stop;
    quick.strayAtSeconds = quick.PassingSeconds(kLineAt)[ClosingCrossing(kStrayAfterSegment)] + 0.3;
    quick.strayMetres = -100.0;
}

bool AddGpsSetting(TestRun& run, const wchar_t* key, const std::wstring& value) {
    const std::wstring file = (fs::path(run.folder) / L"stopwatch.ini").wstring();
    return WritePrivateProfileStringW(L"gps", key, value.c_str(), file.c_str()) != FALSE;
}

std::wstring GpsSetting(TestRun& run, const wchar_t* key) {
    const std::wstring file = (fs::path(run.folder) / L"stopwatch.ini").wstring();
    wchar_t value[256] = {};
    GetPrivateProfileStringW(L"gps", key, L"", value, 256, file.c_str());
    return value;
}

bool PrepareGps(TestRun& run, const QuickDrive& quick, const std::wstring& line) {
    const bool ok = AddGpsSetting(run, L"port", L"COM7") && AddGpsSetting(run, L"guard", kGuardSeconds) &&
                    (line.empty() || AddGpsSetting(run, L"line", line)) &&
                    WriteBytes(fs::path(run.folder) / kDriveFile, quick.Nmea());
    return run.report.Check(ok, L"stopwatch.ini names [gps] port=COM7, guard=" + std::wstring(kGuardSeconds) +
                                    (line.empty() ? L", no line" : L" and the line") + L"; the drive is written");
}

bool StartFeeder(TestRun& run, GpsFeeder& feeder, const std::wstring& options) {
    const std::wstring problem = feeder.Start(run.folder, kDriveFile, options);
    return run.report.Check(problem.empty(), L"the feeder links a pseudo-terminal as COM7", problem);
}

bool PressSpace(TestRun& run, int press) {
    PressKeyOnFocus(run.window, VK_SPACE);
    return run.report.Check(
        WaitUntil([&] { return ControlText(run.window, SegmentAt(press).field) == text::kRunning; },
                  timeout::kVisibleEffect),
        L"press " + std::to_wstring(press) + L" starts segment " + std::to_wstring(press));
}

// A crossing closes the segment; the drive runs in real time, so the wait
// allows for the fuel laps' two laps and a stop besides the usual limit.
bool SegmentClosed(TestRun& run, const QuickDrive& quick, int segment) {
    const auto closed = [&] { return HundredthsOfTimeText(ControlText(run.window, SegmentAt(segment).field)); };
    return run.report.Check(
        WaitUntil([&] { return closed().has_value(); },
                  1000 * (2 * quick.LapSeconds() + quick.StopSeconds()) + timeout::kVisibleEffect),
        L"a crossing closes segment " + std::to_wstring(segment) + L" (" + SegmentAt(segment).name + L")");
}

// Only a tick handled after the key shows that the key has been handled: the
// window's queue hands out a timer message only when nothing else waits.
void WaitForTwoTicks(TestRun& run) {
    WaitForATick(run);
    WaitForATick(run);
}

// After a tick, so that the bounce guard does not refuse the press already.
void CheckHabitPressIgnored(TestRun& run, int runningSegment) {
    WaitForATick(run);
    PressKeyOnFocus(run.window, VK_SPACE);
    WaitForTwoTicks(run);
    run.report.ExpectEqual(L"a press right after the crossing, inside the guard window, leaves segment " +
                               std::to_wstring(runningSegment) + L" running",
                           text::kRunning, ControlText(run.window, SegmentAt(runningSegment).field));
}

void CheckNoBox(TestRun& run, const std::wstring& when) {
    const HWND box = OtherDialogOf(run);
    run.report.Check(box == nullptr, L"no box " + when, box ? L"\"" + Caption(box) + L"\" is open" : L"");
}

// The recorded time of the segment's log line, in hundredths.
std::optional<int> LoggedHundredths(const std::string& log, const Segment& segment) {
    const size_t at = log.find(segment.logLabel);
    if (at == std::string::npos) return std::nullopt;
    return HundredthsOfTimeText(Widen(log.substr(at + std::string(segment.logLabel).size(), 8)));
}

// Recorded milliseconds within the tolerance of the truth, truncated to hundredths.
bool AgreesWithTruth(int hundredths, double truthMs) {
    return 10.0 * hundredths > truthMs - kToleranceMs - 10.0 && 10.0 * hundredths <= truthMs + kToleranceMs;
}

void CheckSegmentTime(TestRun& run, const std::wstring& where, const Segment& segment, std::optional<int> hundredths,
                      double truthMs) {
    wchar_t truth[32];
    std::swprintf(truth, 32, L"%.1f", truthMs);
    run.report.Check(hundredths && AgreesWithTruth(*hundredths, truthMs),
                     where + L": segment " + std::to_wstring(segment.number) + L" lasts the drive's time between its crossings",
                     L"shows " + (hundredths ? std::to_wstring(*hundredths) : std::wstring(L"no time")) +
                         L" hundredths for " + truth + L" ms");
}

// Segment 1 runs from the first press to the first crossing; every later one
// between two crossings.
void CheckTrialLog(TestRun& run, const std::vector<double>& crossings) {
    const std::string log = ReadBytes(fs::path(run.folder) / L"RQZ_Logfile.txt");
    run.report.Check(LoggedHundredths(log, SegmentAt(1)).has_value(), L"RQZ_Logfile.txt: segment 1 has a time");
    for (int number = 2; number <= 11; ++number) {
        const double truthMs = 1000.0 * (crossings[ClosingCrossing(number)] - crossings[ClosingCrossing(number - 1)]);
        CheckSegmentTime(run, L"RQZ_Logfile.txt", SegmentAt(number), LoggedHundredths(log, SegmentAt(number)), truthMs);
    }
}

std::wstring Seconds(double seconds) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%.3f", seconds);
    return text;
}

// Unplugged just after the crossing that closes segment 4, for a second: the
// program tries the port again within 3 s, well before the next crossing.
// Garbage in the middle of segment 8.
std::wstring TrialFaults(const std::vector<double>& crossings) {
    return L"--unplug " + Seconds(crossings[ClosingCrossing(4)] + 0.2) + L":1 --garbage " +
           Seconds(crossings[ClosingCrossing(7)] + 2.5);
}

void CheckFeederFaults(TestRun& run, const GpsFeeder& feeder) {
    run.report.Check(feeder.CountEvents("unplugged") == 1 && feeder.CountEvents("replugged") == 1,
                     L"the receiver was unplugged and plugged back once");
    run.report.Check(feeder.CountEvents("garbage") == 1, L"the receiver sent garbage once");
    run.report.Check(feeder.CountEvents("dropped") == 0, L"the program read every sentence the receiver sent",
                     std::to_wstring(feeder.CountEvents("dropped")) + L" found the terminal full");
}

// The drive sends 10 fixes a second; the receiver is unplugged for a second
// right after the crossing that closes segment 4, and the reader tries again
// every 3 s, so the state can be seen before segment 5 closes.
bool TakeTrialByGps(TestRun& run, const QuickDrive& quick) {
    for (int segment = 1; segment <= 11; ++segment) {
        if (!SegmentClosed(run, quick, segment)) return false;
        if (segment == 1) CaptionSays(run, L"GPS 10 Hz", L"while the fixes come");
        if (segment == 2) CheckHabitPressIgnored(run, 3);
        if (segment == 4) CaptionSays(run, L"GPS: COM7 fehlt", L"while the receiver is unplugged");
        if (segment == 5) {
            CheckNoBox(run, L"after the receiver came back");
            CaptionSays(run, L"GPS 10 Hz", L"after the receiver came back");
        }
    }
    const HWND box = WaitForMessageBox(run, text::kCompletionCaption, text::kCompletionMessage);
    return box && AnswerMessageBox(run, box, IDOK, L"OK");
}

// The line as stopwatch.ini has it, on the drive's local plane.
std::optional<std::pair<Vec2, Vec2>> LineOnPlane(const std::wstring& text) {
    double lat1, lon1, lat2, lon2;
    if (std::swscanf(text.c_str(), L"%lf,%lf,%lf,%lf", &lat1, &lon1, &lat2, &lon2) != 4) return std::nullopt;
    const LocalProjection plane(test::DriveOnGlobe{}.origin);
    return std::make_pair(plane.ToLocal({lat1, lon1}), plane.ToLocal({lat2, lon2}));
}

// Where along the lap the track meets the line's middle: the nearest point,
// to a centimetre.
double LapDistanceAt(const test::SyntheticTrack& track, Vec2 place) {
    double best = 0.0, bestDistance = 1e30;
    for (double distance = 0.0; distance < track.Length(); distance += 0.01) {
        const double off = Length(track.PlaceAt(distance) - place);
        if (off < bestDistance) bestDistance = off, best = distance;
    }
    return best;
}

// The receiver of the states' check: linked only after the program has said
// the port is missing; silent at first; at 19200 Bd, while the program opens
// the port at baud=4800; without a fix for the first seconds of its drive;
// unplugged for a while once the session runs.
constexpr wchar_t kConfiguredBaud[] = L"4800";
constexpr int kReceiverBaud = 19200;
constexpr double kSilentSeconds = 10;
constexpr double kNoFixSeconds = 16;
constexpr double kUnplugAt = 32, kUnplugFor = 2;
constexpr wchar_t kLostSound[] = L"gpsweg.wav";
constexpr wchar_t kBackSound[] = L"gpsda.wav";

std::wstring StatesFeederOptions() {
    return L"--silent-for " + Seconds(kSilentSeconds) + L" --receiver-baud " + std::to_wstring(kReceiverBaud) +
           L" --no-fix-for " + Seconds(kNoFixSeconds) + L" --unplug " + Seconds(kUnplugAt) + L":" +
           Seconds(kUnplugFor) + L" --watch-opens " + kLostSound + L" --watch-opens " + kBackSound;
}

std::wstring StateText(GpsState state) { return FromUtf8(Cp1252ToUtf8(GpsStateText(state))); }

// The openings of a sound file, each a playing of it under Wine.
int Played(const GpsFeeder& feeder, const wchar_t* sound) { return feeder.CountEvents("opened", ToUtf8(sound)); }

void CheckPlayedOnce(TestRun& run, const GpsFeeder& feeder, const wchar_t* sound, const std::wstring& when) {
    run.report.Check(WaitUntil([&] { return Played(feeder, sound) >= 1; }, timeout::kVisibleEffect),
                     std::wstring(sound) + L" plays " + when);
    WaitForATick(run);
    WaitForATick(run);
    run.report.ExpectEqual(std::wstring(sound) + L" played once " + when, L"1",
                           std::to_wstring(Played(feeder, sound)));
}

bool PrepareStates(TestRun& run, const QuickDrive& quick) {
    const test::LineEnds ends = test::LineAcross(quick.track, kLineAt);
    return PrepareGps(run, quick, Widen(LineText({ends.end1, ends.end2}))) &&
           run.report.Check(AddGpsSetting(run, L"baud", kConfiguredBaud), L"stopwatch.ini names baud=4800");
}

// The program first, so that the port is missing until the feeder links it.
bool StartWithoutReceiver(TestRun& run, const std::wstring& exe) {
    const std::wstring error = run.program.Start(exe, run.folder);
    if (!run.report.Check(error.empty(), L"program starts", error)) return false;
    WaitUntil(
        [&] {
            run.window = FindDialog(run.program.ProcessId(), CaptionStartsWith(kCaptionStart));
            return (run.window && IsWindowVisible(run.window)) || !run.program.Running();
        },
        timeout::kWindowAppears);
    if (!run.report.Check(run.window && IsWindowVisible(run.window), L"main window appears")) return false;
    return CaptionSays(run, StateText({GpsStateKind::PortMissing, 7}), L"before the receiver is linked",
                       timeout::kVisibleEffect);
}

bool WalkThroughTheStates(TestRun& run, GpsFeeder& feeder) {
    const double stateShows = timeout::kVisibleEffect;
    GpsState rate{GpsStateKind::Rate, 10};
    rate.foundBaud = kReceiverBaud;
    return CaptionSays(run, StateText({GpsStateKind::Silent, 7}), L"while the receiver sends nothing", stateShows) &&
           CaptionSays(run, StateText({GpsStateKind::NotNmea, 0}), L"while the receiver's rate is another",
                       1000 * kSilentSeconds + stateShows) &&
           CaptionSays(run, StateText({GpsStateKind::NoFix, 0}), L"once the program found the receiver's rate",
                       stateShows) &&
           CaptionSays(run, StateText(rate), L"with fixes, naming the rate found",
                       1000 * kNoFixSeconds + stateShows) &&
           run.report.Check(feeder.CountEvents("garbled") > 0, L"the receiver's bytes came garbled at first");
}

}  // namespace

void CheckGpsStates(TestRun& run, const std::wstring& exe) {
    const QuickDrive quick(8);
    GpsFeeder feeder;
    if (!PrepareStates(run, quick) || !StartWithoutReceiver(run, exe) ||
        !StartFeeder(run, feeder, StatesFeederOptions()))
        return;
    feeder.Begin();
    if (!WalkThroughTheStates(run, feeder) || !PressSpace(run, 1)) return;
    run.report.ExpectEqual(L"nothing lost or back before the loss", L"0 0",
                           std::to_wstring(Played(feeder, kLostSound)) + L" " + std::to_wstring(Played(feeder, kBackSound)));
    if (!run.report.Check(feeder.WaitForEvent("unplugged", 1000 * (kUnplugAt + kNoFixSeconds)),
                          L"the receiver is unplugged during the session"))
        return;
    CaptionSays(run, StateText({GpsStateKind::PortMissing, 7}), L"while the receiver is unplugged",
                timeout::kVisibleEffect);
    CheckPlayedOnce(run, feeder, kLostSound, L"at the loss");
    GpsState rate{GpsStateKind::Rate, 10};
    rate.foundBaud = kReceiverBaud;
    CaptionSays(run, StateText(rate), L"after the receiver came back, at the rate found before",
                timeout::kVisibleEffect);
    CheckPlayedOnce(run, feeder, kBackSound, L"at the return");
    run.report.ExpectEqual(L"the loss's sound still played once", L"1", std::to_wstring(Played(feeder, kLostSound)));
    CloseProgram(run, true);
}

void CheckGpsTrial(TestRun& run, const std::wstring& exe) {
    QuickDrive quick(kTrialLaps);
    AddTrialFaults(quick);
    const std::vector<double> crossings = quick.PassingSeconds(kLineAt);
    const test::LineEnds ends = test::LineAcross(quick.track, kLineAt);
    GpsFeeder feeder;
    if (!PrepareGps(run, quick, Widen(LineText({ends.end1, ends.end2}))) ||
        !StartFeeder(run, feeder, TrialFaults(crossings)) || !StartProgramWithReceiver(run, exe))
        return;
    // The press comes before the drive starts, so the first crossing lies
    // outside the guard window that the press opens.
    if (!PressSpace(run, 1)) return;
    feeder.Begin();
    if (!TakeTrialByGps(run, quick)) return;
    CheckFeederFaults(run, feeder);
    if (!CloseProgram(run)) return;
    CheckTrialLog(run, crossings);
}

// The crew's own layout of the file: a comment, blank lines, blanks round a
// key's "=" and a line ending in LF alone, all kept by the line's write.
const char kGpsSectionByHand[] =
    "\r\n; Empf\xE4nger am USB\r\n[gps]\r\n  port = COM7 \n\r\n; knapp\r\nguard=4\r\n\r\n";

bool PrepareGpsByHand(TestRun& run, const QuickDrive& quick, std::string& before) {
    const fs::path file = fs::path(run.folder) / L"stopwatch.ini";
    before = ReadBytes(file) + kGpsSectionByHand;
    return run.report.Check(WriteBytes(file, before) && WriteBytes(fs::path(run.folder) / kDriveFile, quick.Nmea()),
                            L"stopwatch.ini names [gps] port=COM7 among comments and blank lines; the drive is written");
}

// Only the new line is added, after the section's last key.
void CheckFileKeptAroundTheLine(TestRun& run, std::string before, const std::wstring& line) {
    const std::string afterGuard = "guard=4\r\n";
    before.insert(before.rfind(afterGuard) + afterGuard.size(), "line=" + std::string(line.begin(), line.end()) + "\r\n");
    run.report.Check(ReadBytes(fs::path(run.folder) / L"stopwatch.ini") == before,
                     L"stopwatch.ini keeps its comments, blank lines and line ends around the line written",
                     Widen(ReadBytes(fs::path(run.folder) / L"stopwatch.ini")));
}

void CheckGpsLineSetByPress(TestRun& run, const std::wstring& exe) {
    const QuickDrive quick(4);
    GpsFeeder feeder;
    std::string before;
    if (!PrepareGpsByHand(run, quick, before) || !StartFeeder(run, feeder, L"") ||
        !StartProgramWithReceiver(run, exe))
        return;
    feeder.Begin();
    // The press needs the receiver's fix around it.
    if (!run.report.Check(feeder.WaitForDriveSeconds(1.0, timeout::kVisibleEffect), L"the drive has begun") ||
        !PressSpace(run, 1))
        return;
    std::optional<std::pair<Vec2, Vec2>> line;
    WaitUntil([&] { return (line = LineOnPlane(GpsSetting(run, L"line"))).has_value(); }, timeout::kVisibleEffect);
    if (!run.report.Check(line.has_value(), L"the first press with a fix writes the line into stopwatch.ini",
                          L"[gps] line=" + GpsSetting(run, L"line")))
        return;
    CaptionSays(run, L"Linie gesetzt", L"after the press set the line");
    const double lineAt = LapDistanceAt(quick.track, 0.5 * (line->first + line->second));
    const std::vector<double> crossings = quick.PassingSeconds(lineAt);
    for (int segment = 1; segment <= 2; ++segment) {
        if (!SegmentClosed(run, quick, segment)) return;
        // The line runs through the car's place at the press: segment 1 lasts
        // from there round to it, as the later ones do.
        CheckSegmentTime(run, L"read-out", SegmentAt(segment),
                         HundredthsOfTimeText(ControlText(run.window, SegmentAt(segment).field)),
                         1000.0 * (crossings[segment] - crossings[segment - 1]));
    }
    CheckFileKeptAroundTheLine(run, before, GpsSetting(run, L"line"));
    CloseProgram(run, true);
}

}  // namespace lapwatch::uitest
