// A cheap receiver set up by the program ([gps] setup=1): the feeder plays a
// MediaTek or a u-blox receiver that starts at 1 Hz and 9600 Bd and answers
// the program's commands as its maker describes them; the program recognises
// it, sets it to 10 Hz with RMC and GGA only, raising the baud rate first, and
// says so in the caption, while the fixes arrive at 10 Hz. A receiver that
// ignores everything is left as it is, and the caption says it is unknown.
// A receiver plugged back during a running session is not set up again.

#include <filesystem>
#include <string>

#include "GpsFeeder.h"
#include "TestRun.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"
#include "WorkFolder.h"
#include "gps/GpsSettings.h"
#include "tests/support/SyntheticDrive.h"

namespace lapwatch::uitest {

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kDriveFile[] = L"drive.nmea";
// About a hundred seconds round the quick oval: longer than any case needs.
constexpr int kDriveLaps = 12;
// Recognition, the settings, a new baud rate and the rate counted take a few
// seconds; the fix rate shown needs a second more.
constexpr DWORD kSetUpWithin = 30000;
// The receiver is unplugged for a second after the session began; the
// reader tries the port again within 3 s.
constexpr double kUnplugForSeconds = 1.0;
// Back from power-up at 9600 Bd, where the port ran at 38400: the reader
// finds the rate again.
constexpr DWORD kReadAgainWithin = 30000;

// The feeder's receiver states: fix interval, baud rate, sentences.
constexpr double kLineAt = 185.0;  // metres into the lap

constexpr char kSetUpState[] = "100 38400 RMC,GGA";
constexpr char kPowerUpMediaTek[] = "1000 9600 RMC,VTG,GGA,GSA,GSV";

struct SetupCase {
    const wchar_t* name;      // also its working folder
    const wchar_t* receiver;  // the feeder's --receiver
    const wchar_t* state;     // what the caption says after the en dash
    bool setUp;               // the receiver ends at 10 Hz with RMC and GGA at 38400 Bd
};

const SetupCase kSetupCases[] = {
    {L"mediatek", L"mediatek", L"GPS 10 Hz \u00B7 MediaTek eingestellt", true},
    {L"ublox", L"ublox", L"GPS 10 Hz \u00B7 u-blox eingestellt", true},
    {L"deaf", L"deaf", L"GPS 1 Hz \u00B7 Empf\u00E4nger unbekannt", false},
};

// With a line, the caption names the rate and the set-up's outcome rather
// than asking for a line; its crossings are not taken, so that a session
// runs on its first segment until the program closes.
bool PrepareSetup(TestRun& run) {
    const std::wstring file = (fs::path(run.folder) / L"stopwatch.ini").wstring();
    const test::SyntheticTrack track(test::OvalOutline(), test::kQuickOvalMetres);
    const test::SyntheticDrive drive(track, kDriveLaps, test::kQuickOvalLimits);
    const test::LineEnds ends = test::LineAcross(track, kLineAt);
    const bool ok = WritePrivateProfileStringW(L"gps", L"port", L"COM7", file.c_str()) &&
                    WritePrivateProfileStringW(L"gps", L"setup", L"1", file.c_str()) &&
                    WritePrivateProfileStringW(L"gps", L"take", L"0", file.c_str()) &&
                    WritePrivateProfileStringW(L"gps", L"line", Widen(LineText({ends.end1, ends.end2})).c_str(),
                                               file.c_str()) &&
                    WriteBytes(fs::path(run.folder) / kDriveFile, test::NmeaOf(test::FixesOf(drive, {})));
    return run.report.Check(ok, L"stopwatch.ini names [gps] port=COM7, setup=1, take=0 and the line; "
                                L"the 10 Hz drive is written");
}

// The receiver answers from the feeder's start on; its sentences come from
// Begin, right after the window shows the state before the first sentence,
// well within the time the set-up gives a receiver at a new baud rate.
bool StartReceiverAndProgram(TestRun& run, GpsFeeder& feeder, const std::wstring& options, const std::wstring& exe) {
    if (!PrepareSetup(run)) return false;
    const std::wstring problem = feeder.Start(run.folder, kDriveFile, options);
    if (!run.report.Check(problem.empty(), L"the feeder links a pseudo-terminal as COM7", problem) ||
        !StartProgramWithReceiver(run, exe))
        return false;
    feeder.Begin();
    return true;
}

void RunSetupCase(TestRun& run, const SetupCase& setupCase, const std::wstring& exe) {
    GpsFeeder feeder;
    if (!StartReceiverAndProgram(run, feeder, L"--receiver " + std::wstring(setupCase.receiver), exe)) return;
    CaptionSays(run, setupCase.state, L"after the set-up", kSetUpWithin);
    if (setupCase.setUp) {
        run.report.Check(feeder.LastDetail("rate") == kSetUpState,
                         L"the receiver sends RMC and GGA at 10 Hz and 38400 Bd",
                         L"it ends at \"" + Widen(feeder.LastDetail("rate")) + L"\" (interval, baud, sentences)");
    } else {
        run.report.Check(feeder.CountEvents("heard") == 0 && feeder.CountEvents("rate") == 0,
                         L"the receiver is left as it is");
    }
    CloseProgram(run);
}

// The set-up has run at the program's start; the receiver, unplugged in the
// session, comes back as from power-up and must stay as it is.
void RunSessionCase(TestRun& run, const std::wstring& exe) {
    GpsFeeder feeder;
    const double unplugAt = 40.0;  // drive seconds: well after the set-up and the press
    wchar_t unplug[32];
    swprintf(unplug, 32, L"%.1f:%.1f", unplugAt, kUnplugForSeconds);
    if (!StartReceiverAndProgram(run, feeder, L"--receiver mediatek --unplug " + std::wstring(unplug), exe) ||
        !CaptionSays(run, L"GPS 10 Hz \u00B7 MediaTek eingestellt", L"before the session", kSetUpWithin))
        return;
    PressKeyOnFocus(run.window, VK_SPACE);
    if (!run.report.Check(WaitUntil([&] { return ControlText(run.window, SegmentAt(1).field) == text::kRunning; },
                                    timeout::kVisibleEffect),
                          L"a press starts the session"))
        return;
    const int heardBefore = feeder.CountEvents("heard");
    if (!run.report.Check(feeder.WaitForEvent("replugged", 1000 * (unplugAt + 10)), L"the receiver is plugged back"))
        return;
    CaptionSays(run, L"GPS 1 Hz", L"once the receiver plugged back is read again", kReadAgainWithin);
    run.report.Check(feeder.CountEvents("heard") == heardBefore && feeder.LastDetail("rate") == kPowerUpMediaTek,
                     L"nothing is written to the receiver plugged back in the session",
                     std::to_wstring(feeder.CountEvents("heard") - heardBefore) + L" commands heard, it is at \"" +
                         Widen(feeder.LastDetail("rate")) + L"\"");
    run.report.ExpectEqual(L"the session runs on", std::wstring(text::kRunning),
                           ControlText(run.window, SegmentAt(1).field));
    CloseProgram(run, true);
}

}  // namespace

void CheckGpsSetup(TestRun& run, const std::wstring& exe) {
    const std::wstring soundsFolder = fs::path(run.folder).parent_path().wstring();
    for (const SetupCase& setupCase : kSetupCases) {
        TestRun caseRun(run.report, run.build, run.scenario, (fs::path(run.folder) / setupCase.name).wstring());
        if (PrepareWorkFolder(caseRun, soundsFolder)) RunSetupCase(caseRun, setupCase, exe);
    }
    TestRun sessionRun(run.report, run.build, run.scenario, (fs::path(run.folder) / L"session").wstring());
    if (PrepareWorkFolder(sessionRun, soundsFolder)) RunSessionCase(sessionRun, exe);
}

}  // namespace lapwatch::uitest
