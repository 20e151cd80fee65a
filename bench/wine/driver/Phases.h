#pragma once
// The four measurements of the programs under Wine. Each writes its raw
// observations as CSV rows (the first row names the columns); the figures are
// computed from them afterwards.

#include <cstdio>
#include <string>

namespace lapwatch::bench {

struct Programs {
    std::wstring stopwatchExe;
    std::wstring referenceExe;
    std::wstring workFolder;    // each subject runs in a subfolder named after its phase and label
    std::wstring soundsFolder;  // the stopwatch's .wav files, copied into its folders
};

struct SubjectSpec;

// A subject of a phase and the program that it runs.
struct PhaseSubject {
    const SubjectSpec* spec;
    const std::wstring Programs::*exe;
};

// The subject's working folder in this phase.
std::wstring FolderOf(const Programs& programs, const wchar_t* phase, const SubjectSpec& spec);

// Take-time presses at the driver's own instants over segments of varied lengths.
// Columns: subject,trial,segment,true_ms,shown_after_ms,shown; shown_after_ms is
// the time from posting the press that closed the segment to seeing its read-out.
bool MeasurePressError(const Programs& programs, std::FILE* out);
// Instants at which the clock read-out changed during sessions with every aid on.
// Columns: subject,round,t_ms,text
bool MeasureTicks(const Programs& programs, std::FILE* out);
// The same sessions, unobserved; prints "MARK begin|end <subject> <round>" on
// standard output at the edges of each measured span, for whoever samples CPU.
// Columns: subject,round,event,t_ms
bool MeasureCost(const Programs& programs, std::FILE* out);
// Process start to visible main window, alternating between the programs.
// Columns: subject,run,ms (run 0 warms the prefix up)
bool MeasureStartup(const Programs& programs, std::FILE* out);

}  // namespace lapwatch::bench
