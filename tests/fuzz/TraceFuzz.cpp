// Any bytes as the lines of the session's Prognose trace: a resume either
// reads them into the Prognose or ignores the file, never reads what cannot
// be, and what it writes back is read again, up to the same lap.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "journal/PrognoseTrace.h"
#include "prognose/Prognose.h"
#include "replay/SimulatedPlatform.h"
#include "tests/fuzz/OwnFolder.h"

namespace {

constexpr int64_t kSessionUtcMs = 1797500520000;
const char kHeader[] = "lapwatch-trace 1 session=1797500520000\n";

void Require(bool holds) {
    if (!holds) std::abort();
}

// Restored into a Prognose of its own: false when the file was ignored.
bool Restore(lapwatch::Prognose& prognose) {
    lapwatch::SimulatedPlatform platform;
    lapwatch::PrognoseTraceFile trace(platform);
    return trace.Restore(kSessionUtcMs, prognose);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lapwatch::fuzz::WorkInOwnFolder("lapwatch-trace-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(lapwatch::kTraceFileName, std::ios::binary)
        << kHeader << std::string(reinterpret_cast<const char*>(data), size);
    lapwatch::Prognose prognose;
    if (!Restore(prognose)) return 0;
    Require(!prognose.Delta() || std::isfinite(*prognose.Delta()));
    Require(std::isfinite(prognose.MetresIntoLap()));
    lapwatch::Prognose again;
    Require(Restore(again));
    Require(again.Segment() == prognose.Segment());
    return 0;
}
