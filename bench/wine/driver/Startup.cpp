// Start-up: from just before the process is created to its main window being
// visible, alternating between the two programs. Run 0 of each warms the Wine
// prefix and the file cache up and is reported apart.

#include <optional>

#include "Clock.h"
#include "Phases.h"
#include "Subjects.h"
#include "Text.h"

namespace lapwatch::bench {

using namespace uitest;

namespace {

constexpr int kRuns = 5;
constexpr double kShownMs = 300;  // before closing, so that start-up work ends first

}  // namespace

bool MeasureStartup(const Programs& programs, std::FILE* out) {
    std::fprintf(out, "subject,run,ms\n");
    constexpr PhaseSubject kSubjects[] = {
        {&kStopwatchToday, &Programs::stopwatchExe},
        {&kReference, &Programs::referenceExe},
    };
    for (int run = 0; run <= kRuns; ++run) {
        for (const PhaseSubject& entry : kSubjects) {
            Subject subject(*entry.spec, programs.*entry.exe, FolderOf(programs, L"startup", *entry.spec),
                            programs.soundsFolder);
            const std::optional<double> started = subject.Start();
            const std::optional<double> shown = started ? subject.WaitForMainWindow() : std::nullopt;
            if (!shown) return false;
            std::fprintf(out, "%s,%d,%.3f\n", ToUtf8(entry.spec->label).c_str(), run, *shown - *started);
            SleepUntil(NowMs() + kShownMs);
            if (!subject.Close()) return false;
        }
    }
    return true;
}

}  // namespace lapwatch::bench
