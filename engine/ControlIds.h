#pragma once
// Identifiers of the main window's controls that the stopwatch addresses.

namespace lapwatch {

constexpr int kIdAbout = 101;
constexpr int kIdStart = 1001;
constexpr int kIdClear = 1002;
constexpr int kIdLogOpen = 1003;
constexpr int kIdLogDelete = 1004;
constexpr int kIdStop = 1043;
constexpr int kIdCalculator = 1045;
constexpr int kIdRules = 1047;
constexpr int kIdReset = 1050;
constexpr int kIdPause = 1052;
constexpr int kIdLogging = 1062;
constexpr int kIdSound = 1071;
constexpr int kIdCountdown = 1079;
constexpr int kIdKeyLock = 1098;
constexpr int kIdCorrection = 1099;

constexpr int kIdCountdownReadout = 1078;
constexpr int kIdCountdownMinSpin = 1081;
constexpr int kIdCountdownMinEdit = 1082;
constexpr int kIdCountdownSecSpin = 1083;
constexpr int kIdCountdownSecEdit = 1084;
constexpr int kIdCountdownHint = 1085;
constexpr int kIdCountdownMinLabel = 1086;
constexpr int kIdCountdownSecLabel = 1087;
constexpr int kIdCountdownGroup = 1097;

// The seconds bar and its check box swap identifiers between the two builds.
struct ControlLayout {
    int secondsBarCheck;
    int secondsBar;
};
constexpr ControlLayout kStandardLayout{1102, 1101};
constexpr ControlLayout kLargePrintLayout{1101, 1102};

}  // namespace lapwatch
