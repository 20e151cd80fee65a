// Press-to-record error: the driver presses take-time at instants of its own
// clock and compares each closed segment's read-out with the interval it
// measured between the two presses. The log is compared afterwards, from the
// files the programs leave in their folders.

#include <cmath>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "Clock.h"
#include "Phases.h"
#include "ReferenceIds.h"
#include "Subjects.h"

namespace lapwatch::bench {

namespace {

constexpr int kTrials = 10;
constexpr int kPressesPerTrial = 12;  // the twelfth completes the trial
constexpr double kShortestSegmentMs = 50;
constexpr double kLongestSegmentMs = 3000;
constexpr double kSettleMs = 500;  // after the window shows, and between trials
constexpr double kEffectShowsMs = 10000;
constexpr wchar_t kCompletionCaption[] = L"Erfolg!";

// The read-outs of the eleven segments, in the order of the trial.
constexpr int kSegmentFields[kPressesPerTrial - 1]{1008, 1010, 1012, 1014, 1016, 1049,
                                                    1018, 1020, 1022, 1024, 1027};
constexpr wchar_t kRunning[] = L"l\u00E4uft...";

// Log-uniform, so that short and long segments are equally represented; a
// fixed seed gives every run and every program the same pattern.
std::vector<double> SegmentLengths() {
    std::mt19937 generator(20110705);
    std::uniform_real_distribution<double> exponent(std::log(kShortestSegmentMs), std::log(kLongestSegmentMs));
    std::vector<double> lengths(kTrials * (kPressesPerTrial - 1));
    for (double& length : lengths) length = std::exp(exponent(generator));
    return lengths;
}

bool IsTimeText(const std::wstring& text) {
    return text.size() == 8 && text[2] == L':' && text[5] == L'.' && iswdigit(text[0]) && iswdigit(text[1]) &&
           iswdigit(text[3]) && iswdigit(text[4]) && iswdigit(text[6]) && iswdigit(text[7]);
}

// What the press did, once the program shows it: the closed segment's
// read-out, or "" for a press that closes nothing.
class PressEffects {
public:
    explicit PressEffects(const Subject& subject) : m_subject(subject) {}

    std::optional<std::wstring> WaitFor(int press) {
        const double deadline = NowMs() + kEffectShowsMs;
        std::wstring shown;
        const bool seen = m_subject.Spec().kind == Kind::Stopwatch
                              ? PollUntil(deadline, [&] { return StopwatchShows(press, shown); })
                              : PollUntil(deadline, [&] { return ReferenceShows(shown); });
        if (!seen) return std::nullopt;
        if (m_subject.Spec().kind == Kind::Reference && m_started) ++m_referenceClosed;
        m_started = true;
        return shown;
    }

private:
    // Press k starts segment k, whose read-out then says so, and closes segment k - 1.
    bool StopwatchShows(int press, std::wstring& shown) const {
        if (press < kPressesPerTrial && m_subject.EditText(kSegmentFields[press - 1]) != kRunning) return false;
        if (press == 1) return true;
        shown = m_subject.EditText(kSegmentFields[press - 2]);
        return IsTimeText(shown);
    }

    // Every press but the very first closes a segment, counted in its read-out.
    bool ReferenceShows(std::wstring& shown) const {
        if (!m_started) return m_subject.ClockText() != L"00:00.00";
        shown = m_subject.StaticText(IDC_REFERENCE_SEGMENT);
        return shown.rfind(std::to_wstring(m_referenceClosed + 1) + L" ", 0) == 0;
    }

    const Subject& m_subject;
    bool m_started = false;
    int m_referenceClosed = 0;
};

bool RunTrials(Subject& subject, const std::vector<double>& lengths, std::FILE* out) {
    PressEffects effects(subject);
    const std::string label = Narrow(subject.Spec().label);
    for (int trial = 1; trial <= kTrials; ++trial) {
        double previous = 0;
        for (int press = 1; press <= kPressesPerTrial; ++press) {
            if (press > 1) SleepUntil(previous + lengths[(trial - 1) * (kPressesPerTrial - 1) + press - 2]);
            const double instant = subject.PressSpace();
            const std::optional<std::wstring> shown = effects.WaitFor(press);
            if (!shown) return false;
            if (press > 1)
                std::fprintf(out, "%s,%d,%d,%.3f,%.3f,%s\n", label.c_str(), trial, press - 1, instant - previous,
                             NowMs() - instant, Narrow(*shown).c_str());
            previous = instant;
        }
        if (subject.Spec().kind == Kind::Stopwatch && !subject.AnswerMessageBox(kCompletionCaption, IDOK))
            return false;
        SleepUntil(NowMs() + kSettleMs);
    }
    return true;
}

}  // namespace

bool MeasurePressError(const Programs& programs, std::FILE* out) {
    std::fprintf(out, "subject,trial,segment,true_ms,shown_after_ms,shown\n");
    const std::vector<double> lengths = SegmentLengths();
    const struct {
        const SubjectSpec* spec;
        const std::wstring* exe;
    } runs[] = {
        {&kStopwatchToday, &programs.stopwatchExe},
        {&kReference, &programs.referenceExe},
        {&kStopwatchPrecise, &programs.stopwatchExe},
    };
    for (const auto& run : runs) {
        Subject subject(*run.spec, *run.exe,
                        (std::filesystem::path(programs.workFolder) / (L"press-" + std::wstring(run.spec->label))).wstring(),
                        programs.soundsFolder);
        if (!subject.Start() || !subject.WaitForMainWindow()) return false;
        SleepUntil(NowMs() + kSettleMs);
        if (!RunTrials(subject, lengths, out) || !subject.Close()) return false;
    }
    return true;
}

}  // namespace lapwatch::bench
