#pragma once
// Identifiers of the controls that the program addresses, named once for all
// of its C++ code; the resource scripts keep the control tables' plain numbers.

namespace lapwatch {

// ---- Main window: commands ----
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

// ---- Main window: the segments' read-outs ----
constexpr int kIdIntroLap = 1008;
constexpr int kIdSetTime1 = 1010;
constexpr int kIdConfirm1A = 1012;
constexpr int kIdConfirm2A = 1014;
constexpr int kIdConfirm3A = 1016;
constexpr int kIdSetTime2 = 1018;
constexpr int kIdConfirm1B = 1020;
constexpr int kIdConfirm2B = 1022;
constexpr int kIdConfirm3B = 1024;
constexpr int kIdOutLap = 1027;
constexpr int kIdFuelLaps = 1049;

// ---- Main window: deviations and penalties of the confirmation laps ----
constexpr int kIdDeviation2A = 1029;
constexpr int kIdDeviation1A = 1030;
constexpr int kIdDeviation3A = 1031;
constexpr int kIdDeviation1B = 1032;
constexpr int kIdDeviation2B = 1033;
constexpr int kIdDeviation3B = 1034;
constexpr int kIdPenalty1A = 1035;
constexpr int kIdPenalty2A = 1036;
constexpr int kIdPenalty3A = 1037;
constexpr int kIdPenalty1B = 1038;
constexpr int kIdPenalty2B = 1039;
constexpr int kIdPenalty3B = 1040;
constexpr int kIdDeviationTotal = 1041;
constexpr int kIdPenaltyTotal = 1042;

// ---- Main window: statistics, clock and aids ----
constexpr int kIdAvgSpeedTimed = 1044;
constexpr int kIdPauseLabel = 1054;
constexpr int kIdTotalTime = 1061;
constexpr int kIdKeyLockReadout = 1075;
constexpr int kIdClock = 1076;
constexpr int kIdSecondsToTarget = 1088;
constexpr int kIdAvgSpeedRoaming = 1096;

// ---- Main window: labels drawn in colour ----
constexpr int kIdSetTime1Label = 1069;
constexpr int kIdSetTime2Label = 1070;
constexpr int kIdConfirm1ALabel = 1090;
constexpr int kIdConfirm2ALabel = 1091;
constexpr int kIdConfirm3ALabel = 1092;
constexpr int kIdConfirm1BLabel = 1093;
constexpr int kIdConfirm2BLabel = 1094;
constexpr int kIdConfirm3BLabel = 1095;

// ---- Main window: the waiting-zone countdown ----
constexpr int kIdCountdownReadout = 1078;
constexpr int kIdCountdownMinSpin = 1081;
constexpr int kIdCountdownMinEdit = 1082;
constexpr int kIdCountdownSecSpin = 1083;
constexpr int kIdCountdownSecEdit = 1084;
constexpr int kIdCountdownHint = 1085;
constexpr int kIdCountdownMinLabel = 1086;
constexpr int kIdCountdownSecLabel = 1087;
constexpr int kIdCountdownGroup = 1097;

// ---- About box: the three links ----
constexpr int kIdAboutMakerLink = 1068;
constexpr int kIdAboutRqzLink = 1089;
constexpr int kIdAboutDownloadLink = 1100;

// ---- Prognose window: the digits, the word of their direction and the line under them ----
constexpr int kIdPrognoseDigits = 1;
constexpr int kIdPrognoseLine = 2;
constexpr int kIdPrognoseWord = 3;

// The seconds bar and its check box swap identifiers between the two builds;
// each build states its pair in its own header (ui/res/build-*.h).
struct ControlLayout {
    int secondsBarCheck;
    int secondsBar;
};

}  // namespace lapwatch
