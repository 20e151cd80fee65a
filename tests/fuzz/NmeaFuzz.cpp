// Any bytes from a receiver's port: cutting them into sentences and reading
// fixes never fails, every sentence is counted once, and what a fix holds lies
// within the ranges of its fields.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gps/Nmea.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

bool Within(const std::optional<double>& value, double lowest, double highest) {
    return !value || (*value >= lowest && *value <= highest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lapwatch::NmeaSplitter splitter;
    lapwatch::GpsFixReader reader;
    std::vector<lapwatch::GpsFix> fixes;
    std::string sentence;
    uint64_t sentences = 0;
    while (splitter.Next(bytes, sentence)) {
        ++sentences;
        reader.Add(sentence, fixes);
    }
    reader.Finish(fixes);

    const lapwatch::NmeaCounts& counts = reader.Counts();
    Require(counts.read + counts.skipped + counts.broken == sentences);
    Require(fixes.size() <= counts.read);
    for (const lapwatch::GpsFix& fix : fixes) {
        Require(fix.utcMs >= 0);
        Require(Within(fix.latitude, -90.0, 90.0) && Within(fix.longitude, -180.0, 180.0));
        Require(Within(fix.courseDeg, 0.0, 360.0) && Within(fix.speedMs, 0.0, 1e18));
    }
    return 0;
}
