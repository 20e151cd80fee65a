// Press-to-record error: the driver presses take-time at instants of its own
// clock and compares each closed segment's read-out with the interval it
// measured between the two presses. The log is compared afterwards, from the
// files the programs leave in their folders.
//
// Both programs are read the same way: the read-out asked from the program
// with WM_GETTEXT, about every millisecond. The programs take turns trial by
// trial, each started afresh for its trial in the folder it keeps, so that a
// change in the machine's load falls on all of them alike.

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "Clock.h"
#include "Layout.h"
#include "Phases.h"
#include "ReferenceIds.h"
#include "Subjects.h"
#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::bench {

using namespace uitest;

namespace {

constexpr int kTrials = 10;
constexpr int kPressesPerTrial = 12;  // the twelfth completes the trial
constexpr double kShortestSegmentMs = 50;
constexpr double kLongestSegmentMs = 3000;
constexpr double kSettleMs = 500;  // after the window shows, and after a trial

// Log-uniform, so that short and long segments are equally represented; a
// fixed seed gives every run and every program the same pattern.
std::vector<double> SegmentLengths() {
    std::mt19937 generator(20110705);
    std::uniform_real_distribution<double> exponent(std::log(kShortestSegmentMs), std::log(kLongestSegmentMs));
    std::vector<double> lengths(kTrials * (kPressesPerTrial - 1));
    for (double& length : lengths) length = std::exp(exponent(generator));
    return lengths;
}

// What press k of a trial did, once the program shows it: the read-out of the
// segment it closed, or "" for the first press, which closes nothing.
class PressEffects {
public:
    explicit PressEffects(const Subject& subject) : m_subject(subject) {}

    std::optional<std::wstring> WaitFor(int press) const {
        std::wstring shown;
        const bool seen = m_subject.Spec().kind == Kind::Stopwatch
                              ? WaitUntil([&] { return StopwatchShows(press, shown); }, timeout::kVisibleEffect,
                                          kMeasurePace)
                              : WaitUntil([&] { return ReferenceShows(press, shown); }, timeout::kVisibleEffect,
                                          kMeasurePace);
        if (!seen) return std::nullopt;
        return shown;
    }

private:
    std::wstring Read(int id) const { return ControlText(m_subject.Window(), id); }

    // Press k starts segment k, whose read-out then says so, and closes segment k - 1.
    bool StopwatchShows(int press, std::wstring& shown) const {
        if (press < kPressesPerTrial && Read(SegmentAt(press).field) != text::kRunning) return false;
        if (press == 1) return true;
        shown = Read(SegmentAt(press - 1).field);
        return Matches(shown, pattern::kTimeText);
    }

    // The first press starts the clock; every later one closes a segment,
    // numbered in its read-out.
    bool ReferenceShows(int press, std::wstring& shown) const {
        if (press == 1) return Read(IDC_REFERENCE_CLOCK) != text::kClockAtRest;
        shown = Read(IDC_REFERENCE_SEGMENT);
        return shown.rfind(std::to_wstring(press - 1) + L" ", 0) == 0;
    }

    const Subject& m_subject;
};

// One trial of twelve presses on a program started for it.
bool RunTrial(Subject& subject, int trial, const std::vector<double>& lengths, std::FILE* out) {
    if (!subject.Start() || !subject.WaitForMainWindow()) return false;
    SleepUntil(NowMs() + kSettleMs);
    const PressEffects effects(subject);
    const std::string label = ToUtf8(subject.Spec().label);
    double previous = 0;
    std::wstring clockAtPress;
    for (int press = 1; press <= kPressesPerTrial; ++press) {
        if (press > 1) {
            // To the stopwatch a press before its clock has ticked again is a bounce.
            WaitUntil([&] { return subject.ClockText() != clockAtPress; }, timeout::kVisibleEffect, kMeasurePace);
            SleepUntil(previous + lengths[(trial - 1) * (kPressesPerTrial - 1) + press - 2]);
        }
        const double instant = subject.PressSpace();
        const std::optional<std::wstring> shown = effects.WaitFor(press);
        if (!shown) return false;
        clockAtPress = subject.ClockText();
        if (press > 1)
            std::fprintf(out, "%s,%d,%d,%.3f,%.3f,%s\n", label.c_str(), trial, press - 1, instant - previous,
                         NowMs() - instant, ToUtf8(*shown).c_str());
        previous = instant;
    }
    if (subject.Spec().kind == Kind::Stopwatch && !subject.AnswerMessageBox(text::kCompletionCaption, IDOK))
        return false;
    SleepUntil(NowMs() + kSettleMs);
    return subject.Close();
}

}  // namespace

bool MeasurePressError(const Programs& programs, std::FILE* out) {
    std::fprintf(out, "subject,trial,segment,true_ms,shown_after_ms,shown\n");
    const std::vector<double> lengths = SegmentLengths();
    constexpr PhaseSubject kTurns[] = {
        {&kStopwatchToday, &Programs::stopwatchExe},
        {&kReference, &Programs::referenceExe},
        {&kStopwatchPrecise, &Programs::stopwatchExe},
    };
    std::vector<std::unique_ptr<Subject>> subjects;
    for (const PhaseSubject& turn : kTurns) {
        subjects.push_back(std::make_unique<Subject>(*turn.spec, programs.*turn.exe,
                                                     FolderOf(programs, L"press", *turn.spec), programs.soundsFolder));
    }
    for (int trial = 1; trial <= kTrials; ++trial) {
        for (const std::unique_ptr<Subject>& subject : subjects) {
            if (!RunTrial(*subject, trial, lengths, out)) return false;
        }
    }
    return true;
}

}  // namespace lapwatch::bench
