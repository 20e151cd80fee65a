// Measures lapwatch.exe against the reference program under Wine.
//
//   lapwatch-winebench <press|ticks|cost|startup> <out.csv> <work-folder>
//                      <lapwatch.exe> <reference.exe> <sounds-folder>
//
// Writes the phase's raw observations to <out.csv>; scripts/bench.sh turns
// them into figures. Exits non-zero when a program did not start or react.

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Phases.h"
#include "Subject.h"

namespace lapwatch::bench {

std::wstring FolderOf(const Programs& programs, const wchar_t* phase, const SubjectSpec& spec) {
    return (std::filesystem::path(programs.workFolder) / (std::wstring(phase) + L"-" + spec.label)).wstring();
}

namespace {

struct Phase {
    const wchar_t* name;
    bool (*measure)(const Programs&, std::FILE*);
};

constexpr Phase kPhases[] = {
    {L"press", MeasurePressError},
    {L"ticks", MeasureTicks},
    {L"cost", MeasureCost},
    {L"startup", MeasureStartup},
};

const Phase* FindPhase(const std::wstring& name) {
    for (const Phase& phase : kPhases)
        if (name == phase.name) return &phase;
    return nullptr;
}

std::wstring Absolute(const wchar_t* path) { return std::filesystem::absolute(path).wstring(); }

}  // namespace

}  // namespace lapwatch::bench

int wmain(int argc, wchar_t** argv) {
    using namespace lapwatch::bench;
    const Phase* phase = argc == 7 ? FindPhase(argv[1]) : nullptr;
    if (!phase) {
        std::fprintf(stderr,
                     "usage: lapwatch-winebench <press|ticks|cost|startup> <out.csv> <work-folder> "
                     "<lapwatch.exe> <reference.exe> <sounds-folder>\n");
        return 2;
    }
    std::FILE* out = _wfopen(argv[2], L"w");
    if (!out) {
        std::fprintf(stderr, "lapwatch-winebench: cannot write %ls\n", argv[2]);
        return 1;
    }
    const Programs programs{Absolute(argv[4]), Absolute(argv[5]), Absolute(argv[3]), Absolute(argv[6])};
    const bool measured = phase->measure(programs, out);
    std::fclose(out);
    if (!measured) std::fprintf(stderr, "lapwatch-winebench: %ls: a program did not start or react\n", argv[1]);
    return measured ? 0 : 1;
}
