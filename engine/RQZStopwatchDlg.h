#pragma once
// The state and commands of the stopwatch's main window: the trial, the clock
// tick and its aids, the session log and the settings. Everything the window
// shows is a string or flag member here, given to the window as one view; the
// window system is reached only through the Platform seam.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clock/SessionClock.h"
#include "base/Format.h"
#include "base/Platform.h"
#include "engine/ReadoutText.h"
#include "engine/StopwatchView.h"
#include "base/QuietPlatform.h"
#include "gps/GpsSettings.h"
#include "gpstake/GpsTakeTime.h"
#include "gps/GpsState.h"
#include "journal/JournalRecorder.h"
#include "journal/SessionJournal.h"
#include "log/GpsLog.h"
#include "log/SessionLog.h"
#include "records/RecordFile.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "trial/TrialState.h"
#include "prognose/PrognoseView.h"
#include "prognosefeed/PrognoseFeed.h"

namespace lapwatch {

struct SettingKey;
class GpsTiming;
struct GpsLinkStatus;
struct GpsCrossing;

class CRQZStopwatchDlg : private GpsTakeTime::Host {
    // The member functions, grouped by the file that defines them.

public:  // ---- engine/RQZStopwatchDlg.cpp ----
    explicit CRQZStopwatchDlg(Platform& platform);
    ~CRQZStopwatchDlg();
    CRQZStopwatchDlg(const CRQZStopwatchDlg&) = delete;
    CRQZStopwatchDlg& operator=(const CRQZStopwatchDlg&) = delete;

    // The stopwatch's share of the window's initialisation: settings, trial
    // state and the controls that follow from them. No timer runs yet.
    void StartUp();
    void EnableCorrectionForSegment();
    // Close request, after the settings are saved: the rest follows a Yes.
    bool ConfirmExit();
    // The operator switched a check box; the state is the box's new one.
    void OnOptionSwitched(Option option, int state);

    // The replay tool recomputes trials: it neither resumes nor leaves a session journal.
    void DisableSessionJournal() { m_journal.Disable(); }

    const ReadoutText& ReadoutOf(Readout readout) const { return *m_view.readouts[IndexOf(readout)]; }
    // The window is given the read-outs that changed and the check boxes with the rest of the view.
    void Refresh();

private:
    ReadoutText& DisplayOf(int segmentNumber);
    int64_t ReadTick() { return m_clock.Read(); }
    // Enabled and visible states, the seconds bar, the fields and the focus at
    // once; read-outs and check boxes wait for the next refresh.
    void ShowControlStates() { m_platform.ShowView(m_view); }
    bool Confirm(const char* text, const char* caption);
    void InitTrialState();

public:  // ---- engine/TakeTime.cpp ----
    void OnBnClickedStart();

private:
    void TakePress(bool precise, int64_t pressTick);
    // Timed by the last tick, or precise: at the given reading. False when refused.
    bool TakeTime(bool precise, int64_t pressTick, JournalEvent journaledAs = JournalEvent::Press);
    void ReadSessionStartTime();
    void CloseSegment(int number, JournalEvent takenBy);
    const char* LogMarkOf(JournalEvent takenBy) const;
    void CloseConfirmationLap(int segmentNumber);

public:  // ---- the GPS take-time (gpstake/GpsTakeTime.h); its owner's side in engine/GpsTakeTime.cpp ----
    // The sentences of a recorded drive stand in for a receiver (the replay tool).
    void UseRecordedDrive() { m_gps.UseRecordedDrive(); }
    bool IsGpsOn() const { return m_gps.IsOn(); }
    // A press near the line waits for the fix that decides it, a second or two at most.
    bool IsPressWaitingForItsFix() const { return m_gps.IsPressHeld(); }
    const GpsSettings& GpsSettingsInUse() const { return m_gps.Settings(); }
    // A sentence from the receiver, stamped with the clock at its arrival.
    void OnGpsSentence(std::string_view sentence, uint32_t arrivalClock);
    // What the reader's thread makes of the receiver's port.
    void OnGpsLinkState(const GpsLinkStatus& link) { m_gps.OnLinkState(link); }
    // A rebuild runs these for a journaled crossing: taken, or passed over by the fuel laps.
    void TakeJournaledCrossing() { m_gps.TakeJournaledCrossing(); }
    void PassJournaledCrossing() { m_gps.PassJournaledCrossing(); }

private:
    void LoadGpsSettings();
    // A command after a held press acts after it, as the operator gave them.
    void SettleHeldPress() { m_gps.SettleHeldPress(); }
    // What the GPS take-time asks of the stopwatch.
    bool TakeTimeAt(int64_t tick, JournalEvent takenAs) override;
    void SaveLineSetByPress() override;

public:  // ---- engine/PrognoseFeed.cpp ----
    // The Prognose of the running lap, while GPS is on; nullptr without.
    const Prognose* GetPrognose() const { return m_prognoseFeed.Get(); }
    // What the Prognose window shows now.
    PrognoseView GetPrognoseView();
    // True once when a confirmation lap with a reference starts (or runs on
    // after a resume): the Prognose window opens by itself.
    bool TakePrognoseWindowOpening() { return m_prognoseFeed.TakeWindowOpening(); }

private:
    void FeedPrognose();

public:  // ---- engine/Correction.cpp ----
    void OnBnClickedCorrection();

public:  // ---- engine/StopCommands.cpp ----
    void OnBnClickedStop();
    void OnBnClickedReset();
    void OnBnClickedClear();
    void OnBnClickedPause();

private:
    void CompleteTrial();
    void EndSession();
    void WriteRunningSegmentTime();
    void EnableIdleControls();

public:  // ---- clock/ClockTick.cpp ----
    void OnTimer(unsigned timerId);
    // The trial's limit on the total driving time is reached.
    bool IsDrivingTimeExceeded() const { return m_trial.IsDrivingTimeExceeded(); }
    // The running segment starts again from zero after an hour; a rebuild
    // runs it for a journaled restart.
    void RestartSegmentClock();

private:
    void MeasureLap() { m_trial.MeasureAt(ReadTick()); }
    void RestartHourLongSegment();
    void UpdateClockText();
    void UpdateTotalTime();

public:  // ---- clock/Countdown.cpp ----
    // Each check box's handler takes the box's new state.
    void OnBnClickedSound(int state);
    void OnBnClickedCountdown(int state);
    void OnBnClickedSecondsBar(int state);
    // Asked by the window's start-up, after StartUp: the replay tool plays no sound.
    void WarnIfSoundsMissing();
    // A waiting-time field changed: the operator typed into it or used its
    // arrows, or the stopwatch wrote it. The readings are as the up-down
    // controls answer a position query: the position in the low word, a
    // non-zero high word when the field holds no valid number.
    void OnWaitingTimeEdited(int32_t minutesReading, int32_t secondsReading);

private:
    void UpdateWaitingZoneFlag();
    bool IsCountdownActive() const;
    struct WaitingTime {
        int minutes;
        int seconds;
        // The field held no waiting time: the value is its fallback.
        bool minutesCorrected;
        bool secondsCorrected;
    };
    void SetWaitingTimeField(WaitingField field, int position);
    WaitingTime WaitingTimeInFields();
    WaitingTime ClampCountdownSpins();
    void UpdateCountdownTarget();
    void UpdateRemainingWaitingTime();
    void UpdateCountdownText();
    void UpdateSecondsToTarget();
    void ApplyCountdownControls();

public:  // ---- clock/KeyLock.cpp ----
    void OnBnClickedKeyLock(int state);

private:
    void UpdateKeyLock();
    bool IsRefusedByKeyLock(int64_t lapMs) const override;

public:  // ---- clock/Shortcuts.cpp ----
    // A key-down seen before any control; true when it was consumed.
    bool OnKeyDown(unsigned virtualKey);
    // The key K: takes back the last press only once a segment has closed.
    void CorrectIfSegmentsClosed();

private:
    void FocusTakeTimeButton();

public:  // ---- the session log (log/SessionLog.h); the caption's warnings ----
    void OnBnClickedLogging(int state);
    // The session log's part; the tests read whether it is open.
    const SessionLogWriter& GetLog() const { return m_log; }

private:
    void ShowWarnings() override;
    // With the session log, while GPS is on.
    void OpenGpsLog() {
        if (m_gps.Timing() && m_options.m_bLoggingOn) m_log.OpenGps();
    }

public:  // ---- log/LogCommands.cpp ----
    void OnBnClickedLogOpen();
    void OnBnClickedLogDelete();

public:  // ---- engine/ReportCommand.cpp ----
    // The page of the log ("Auswertung"), opened in the browser. Not offered
    // while a session runs: the log is still being written.
    bool IsReportOffered() const { return m_trial.m_nCurLap == 0; }
    bool IsSessionRunning() const { return m_trial.m_nCurLap != 0; }
    void OnReport();
    // The shell did not show the file: no program took it, or the one started
    // for it ended with a failure soon after. For the page the operator is
    // told where it is.
    void OnShellOpenFailed(const std::string& name);

private:  // ---- journal/Recording.cpp ----
    void RecordInJournal(JournalEvent event) override;
    JournalRecord RecordOfNow(JournalEvent event);
    // Where each of the journal's fields lives, in kJournalFields' order.
    using JournalFieldPlaces = std::array<int*, kJournalFieldCount>;
    JournalFieldPlaces JournalFieldsInPlace();
    void EndSessionJournal();
    void TakeLateWriteFailures();

private:  // ---- journal/Resume.cpp ----
    void ResumeInterruptedSession();
    bool AskToResume(const JournalSession& journal, int runningSegment, bool clockTrusted);
    void RefuseJournal(const char* problem);
    std::string SetJournalAside();
    std::string ReadLogFile();
    void RebuildSession(const JournalSession& journal, int64_t clockNow, int64_t utcNow);
    void RebuildEvent(const JournalRecord& record);
    void RestartThroughDowntime(const JournalSession& journal, int64_t clockNow, int64_t utcNow);
    void ApplyJournalFields(const JournalRecord& record);
    void ReopenSessionLog(const std::string& logBefore);

public:  // ---- settings/Settings.cpp ----
    // Saved on every close request, before the question.
    void SaveSettings();

private:
    const IniText& Profile();
    std::string ReadProfileValue(const char* section, const char* key, const char* fallback);
    int ReadSetting(const SettingKey& key);
    bool WriteSetting(const SettingKey& key, const std::string& value);
    bool SaveLine();
    void LoadSettings();
    void CorrectOwnSetting(const SettingKey& key, const std::string& value, const std::string& problem);
    void LoadPrecisePress();
    void LoadTakeKeys();
    void LoadSecondsBar();
    void LoadKeyLockTunings();
    void LoadWaitingTime();

public:
    // The operator's options; tests set them directly.
    const StopwatchOptions& GetOptions() const { return m_options; }
    StopwatchOptions& GetOptions() { return m_options; }
    // The trial's numbers; tests set them directly.
    const TrialState& GetTrial() const { return m_trial; }
    TrialState& GetTrial() { return m_trial; }

    // ---- Read-outs ----
    ReadoutText m_strIntroLap, m_strSetTime1, m_strConfirm1A, m_strConfirm2A, m_strConfirm3A,
        m_strFuelLaps, m_strSetTime2, m_strConfirm1B, m_strConfirm2B, m_strConfirm3B, m_strOutLap;
    ReadoutText m_strPenalty1A, m_strPenalty2A, m_strPenalty3A, m_strPenalty1B, m_strPenalty2B,
        m_strPenalty3B, m_strPenaltyTotal;
    ReadoutText m_strDeviation1A, m_strDeviation2A, m_strDeviation3A, m_strDeviation1B,
        m_strDeviation2B, m_strDeviation3B, m_strDeviationTotal;
    ReadoutText m_strAvgSpeedTimed, m_strAvgSpeedRoaming;
    ReadoutText m_strPauseLabel;
    ReadoutText m_strClock;
    ReadoutText m_strTotalTime;
    ReadoutText m_strKeyLock;
    ReadoutText m_strCountdown;
    ReadoutText m_strSecondsToTarget;

    // ---- Settings ----
    std::vector<unsigned> m_takeKeys;    // keys that act like Space besides Space and S
    bool m_bSettingsNotSavedShown = false;
    bool m_bLineNotSaved = false;        // a line set by a press is not in the file yet
    std::optional<IniText> m_profile;    // the settings file as the start-up read it

    // ---- Pause ----
    int m_bPaused = 0;
    bool m_bPauseReady = true;

    // ---- Aids ----
    int m_bWaitingZoneLap = 0;
    bool m_bWaitingTimeChanged = true;   // the fields are read again before the countdown uses them
    bool m_bSettingWaitingTime = false;  // the stopwatch itself writes a field
    // What the fields held at their last change, as the window read them.
    int32_t m_waitingReadings[kWaitingFieldCount] = {kNoWaitingNumber, kNoWaitingNumber};
    int m_tCountdownTargetMs = 0;
    int m_nCountdownMin = 0;
    int m_nCountdownSec = 0;
    int m_nSecondsToTarget = 0;
    int m_nNextBeep = 10;
    int m_tKeyLockUntilMs = 0;
    int m_nKeyLockMin = 0;
    int m_nKeyLockSec = 0;

    // ---- Session ----
    LocalDateTime m_sessionStartLocal;  // the log's and the journal's one reading of the first press

private:
    // A field before its first change: no number in it.
    static constexpr int32_t kNoWaitingNumber = 1 << 16;

    // Quiet while a rebuild runs.
    QuietPlatform m_quietPlatform;
    Platform& m_platform;  // the window, through the quiet platform
    StopwatchView m_view;
    // The refresh runs three times a tick, and passes over the read-outs when none of them changed.
    bool m_bReadoutChanged = true;  // the window has none of them yet
    SessionClock m_clock{m_platform};
    TrialState m_trial;
    StopwatchOptions m_options;

    JournalRecorder m_journal{m_platform, [this] { ShowWarnings(); }};
    SessionLogWriter m_log{m_platform, m_clock, [this] { ShowWarnings(); }};

    // ---- GPS take-time ----
    GpsTakeTime m_gps{m_platform, m_clock, m_trial, m_options, *this};

    // ---- Prognose ----
    PrognoseFeed m_prognoseFeed{m_journal.Trace()};
};

}  // namespace lapwatch
