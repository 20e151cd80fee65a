/*
 * Builds the specs with their settings text at program start; the first two stopwatch entries
 * differ only in the last settings value, so comparing their results isolates it.
 */
#include "Subjects.h"

#include "bench/EveryAidSession.h"

namespace lapwatch::bench {

const SubjectSpec kStopwatchToday{L"stopwatch", Kind::Stopwatch,
                                  SettingsText({false, false, true, 11, 30, false})};
const SubjectSpec kStopwatchPrecise{L"stopwatch-precise", Kind::Stopwatch,
                                    SettingsText({false, false, true, 11, 30, true})};
const SubjectSpec kStopwatchAllAids{L"stopwatch-aids", Kind::Stopwatch, SettingsText(kEveryAidOn)};
const SubjectSpec kReference{L"reference", Kind::Reference, ""};

}  // namespace lapwatch::bench
