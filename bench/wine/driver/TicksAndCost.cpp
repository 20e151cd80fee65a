// Tick regularity and cost, both over sessions with every aid on, alternating
// between the stopwatch and the reference in rounds.
//
// The clock read-out is observed by polling its text about every millisecond
// with InternalGetWindowText: under Wine that is one request to the Wine
// server, which keeps a copy of every window text; no message reaches the
// program, so the observer adds no work to the program's thread. The cost
// runs are not observed at all.

#include <memory>
#include <string>

#include "AidsSession.h"
#include "Clock.h"
#include "Phases.h"
#include "Subjects.h"
#include "Text.h"

namespace lapwatch::bench {

using namespace uitest;

namespace {

constexpr int kRounds = 2;

constexpr PhaseSubject kRoundSubjects[] = {
    {&kStopwatchAllAids, &Programs::stopwatchExe},
    {&kReference, &Programs::referenceExe},
};

// Runs every subject's session once per round; the hooks are made for each session.
template <typename MakeHooks>
bool RunRounds(const Programs& programs, const wchar_t* phase, const MakeHooks& makeHooks) {
    for (int round = 1; round <= kRounds; ++round) {
        for (const PhaseSubject& entry : kRoundSubjects) {
            Subject subject(*entry.spec, programs.*entry.exe, FolderOf(programs, phase, *entry.spec),
                            programs.soundsFolder);
            if (!RunAidsSession(subject, makeHooks(subject, round))) return false;
        }
    }
    return true;
}

}  // namespace

bool MeasureTicks(const Programs& programs, std::FILE* out) {
    std::fprintf(out, "subject,round,t_ms,text\n");
    return RunRounds(programs, L"ticks", [out](const Subject& subject, int round) {
        const std::string label = ToUtf8(subject.Spec().label);
        auto last = std::make_shared<std::wstring>();
        SessionHooks hooks;
        hooks.idle = [&subject, out, label, round, last](double untilMs) {
            do {
                std::wstring text = subject.ClockText();
                if (text != *last) {
                    std::fprintf(out, "%s,%d,%.3f,%s\n", label.c_str(), round, NowMs(), ToUtf8(text).c_str());
                    *last = std::move(text);
                }
                Sleep(1);
            } while (NowMs() < untilMs);
        };
        hooks.mark = [out, label, round](const char* event) {
            std::fprintf(out, "%s,%d,%.3f,#%s\n", label.c_str(), round, NowMs(), event);
        };
        return hooks;
    });
}

bool MeasureCost(const Programs& programs, std::FILE* out) {
    std::fprintf(out, "subject,round,event,t_ms\n");
    return RunRounds(programs, L"cost", [out](const Subject& subject, int round) {
        const std::string label = ToUtf8(subject.Spec().label);
        SessionHooks hooks;
        hooks.idle = [](double untilMs) { SleepUntil(untilMs); };
        hooks.mark = [out, label, round](const char* event) {
            std::printf("MARK %s %s %d\n", event, label.c_str(), round);
            std::fflush(stdout);
            std::fprintf(out, "%s,%d,%s,%.3f\n", label.c_str(), round, event, NowMs());
        };
        return hooks;
    });
}

}  // namespace lapwatch::bench
