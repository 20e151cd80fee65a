#pragma once
// Hands-free take-time: the car's crossing of the line, timed from a GPS
// receiver, takes time as a precise press at the crossing instant would, with
// the key lock, bounce guard, completion, questions and sounds of a press.
// Here are the rules between the two sources of a take-time: the guard that
// keeps one crossing from being taken twice, the press near the line that
// waits for its fix, the fuel laps' crossings passed over, and the line that a
// press sets. The take itself is the stopwatch's.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Platform.h"
#include "clock/SessionClock.h"
#include "gps/GpsSettings.h"
#include "gps/GpsState.h"
#include "gps/GpsTiming.h"
#include "journal/SessionJournal.h"
#include "settings/Options.h"
#include "trial/TrialState.h"

namespace lapwatch {

struct GpsLinkStatus;

class GpsTakeTime {
public:
    // What the take-time asks of the stopwatch it serves.
    class Host {
    public:
        // A take-time at the reading, as a precise press; false when the stopwatch refuses it.
        virtual bool TakeTimeAt(int64_t tick, JournalEvent takenAs) = 0;
        virtual void RecordInJournal(JournalEvent event) = 0;
        virtual bool IsRefusedByKeyLock(int64_t lapMs) const = 0;
        virtual void SaveLineSetByPress() = 0;
        virtual void ShowWarnings() = 0;

    protected:
        ~Host() = default;
    };

    GpsTakeTime(Platform& platform, SessionClock& clock, const TrialState& trial, const StopwatchOptions& options,
                Host& host)
        : m_platform(platform), m_clock(clock), m_trial(trial), m_options(options), m_host(host) {}

    // ---- Set-up ----
    // The sentences of a recorded drive stand in for a receiver (the replay tool).
    void UseRecordedDrive() { m_recordedDrive = true; }
    bool IsRecordedDrive() const { return m_recordedDrive; }
    // The settings as the start-up read them; with GPS on, the receiver's timing starts.
    void Load(const GpsSettings& settings);
    bool IsOn() const { return m_settings.On(); }
    const GpsSettings& Settings() const { return m_settings; }
    // The receiver's timing once GPS is on; nullptr without.
    GpsTiming* Timing() const { return m_timing.get(); }
    // The receiver's state as the caption says it.
    const GpsState& StateShown() const { return m_stateShown; }

    // ---- A press ----
    // The press is not taken now: the same crossing as the take just before,
    // or near the line, waiting for the fix that decides it.
    bool KeepsPressBack(int64_t pressTick);
    // A press near the line waits for the fix that decides it, a second or two at most.
    bool IsPressHeld() const { return m_heldPress.has_value(); }
    // The stopwatch took a press.
    void NotePress(int64_t tick) { NoteTake(Source::Key, tick); }
    // A command after a held press acts after it, as the operator gave them.
    void SettleHeldPress();

    // ---- The receiver ----
    // A sentence, at the clock's tick of its arrival: crossings taken, sounds for a loss or a missed line.
    void AddSentence(std::string_view sentence, int64_t arrivalTick);
    void OnLinkState(const GpsLinkStatus& link);
    // Every tick: a held press whose fix is overdue is taken; the caption follows the receiver.
    void OnTick(int64_t nowTick);
    void ShowStateIfChanged(int64_t nowTick);

    // ---- A rebuild runs these for a journaled event ----
    void TakeJournaledCrossing();
    void PassJournaledCrossing() { ++m_fuelCrossingsPassed; }
    void UseJournaledLine(const TimingLineEnds& line);

private:
    enum class Source { None, Key, Gps };
    bool IsGuarded(Source source, int64_t tick) const;
    void NoteTake(Source source, int64_t tick);
    bool HoldsPressNearLine(int64_t pressTick);
    void TakeCrossings(const std::vector<GpsCrossing>& crossings);
    void ReleaseHeldPress();
    void TakeCrossing(const GpsCrossing& crossing);
    bool PassesOverCrossing();
    void KeepLineSetByPress();
    void SoundLossIfChanged(int64_t nowTick);

    Platform& m_platform;
    SessionClock& m_clock;
    const TrialState& m_trial;
    const StopwatchOptions& m_options;
    Host& m_host;

    GpsSettings m_settings;
    bool m_recordedDrive = false;
    std::unique_ptr<GpsTiming> m_timing;
    Source m_lastTakeSource = Source::None;
    int64_t m_lastTake = 0;
    std::optional<int64_t> m_segmentStartUtcMs;  // the running segment opened by a crossing
    int m_fuelCrossingsPassed = 0;
    // A press near the line waits for the fix that tells whether the car
    // crossed it just before: it sounded at once, and takes time at its own
    // instant when no crossing came first.
    struct HeldPress {
        int64_t tick;
        int64_t deadline;  // when the deciding fix is overdue
    };
    std::optional<HeldPress> m_heldPress;
    int64_t m_crossingsKnownLagMs = 0;  // from a fix's arrival back to the tick its crossings are known until
    GpsState m_stateShown;              // in the caption
    bool m_lost = true;                 // as last judged: a change during a session is heard
};

}  // namespace lapwatch
