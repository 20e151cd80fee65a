// The time to make the Auswertung page of logs of 10, 1000 and 10,000
// sessions (the goal: linear, and 10,000 sessions in under 2 s), beside a
// reference that only copies the same log line by line: the least any page of
// it can cost. The sessions are the worked example as the replay tool logs it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>

#include "replay/Replay.h"
#include "report/LogReader.h"
#include "report/ReportPage.h"

namespace lapwatch {
namespace {

// The working folder is a temporary one (see main): the replay's log lands there.
std::string LoggedWorkedExample() {
    std::istringstream events("0\n845370\n1613570\n2382620\n3150520\n3918720\n5552160\n6327260\n7102870\n"
                              "7877850\n8652950\n9554980\n");
    std::ostringstream out, err;
    ReplayOptions options;
    options.sessionStart = LocalDateTime{5, 7, 2011, 9, 42};
    RunReplay(events, out, err, options);
    std::ifstream file("RQZ_Logfile.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove("RQZ_Logfile.txt");
    return text;
}

std::string LogOf(long sessions) {
    static const std::string session = LoggedWorkedExample();
    std::string log;
    log.reserve(session.size() * sessions);
    for (long i = 0; i < sessions; ++i) log += session;
    return log;
}

// Where the page goes: counted, not kept, so that only the making is measured.
class CountingSink : public std::streambuf {
public:
    long long bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return bytes += count, count; }
    int_type overflow(int_type c) override { return ++bytes, c; }
};

void MakePage(std::istream& log, std::ostream& page) { WriteReportPage(ReadSessionLog(log), page); }

void CopyLines(std::istream& log, std::ostream& page) {
    for (std::string line; std::getline(log, line);) page << line << '\n';
}

void PageOfLog(benchmark::State& state, void (*make)(std::istream&, std::ostream&)) {
    const std::string log = LogOf(state.range(0));
    CountingSink sink;
    std::ostream page(&sink);
    for (auto _ : state) {
        std::istringstream in(log);
        make(in, page);
    }
    state.counters["page_MB"] = static_cast<double>(sink.bytes) / static_cast<double>(state.iterations()) / 1e6;
    state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(PageOfLog, page, MakePage)
    ->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(PageOfLog, reference_copy, CopyLines)
    ->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
}  // namespace lapwatch
