// Any bytes as the session journal at start-up, with every aid and the log
// on: the stopwatch either resumes a session it can make sense of, or names
// the file and sets it aside; then it ticks on for a while.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "journal/SessionJournal.h"
#include "replay/SimulatedStopwatch.h"
#include "tests/fuzz/OwnFolder.h"

namespace {

const char kSettings[] =
    "[init]\r\nsound_on=1\r\nlogging=1\r\nkeylock=1\r\nactivatecountdown=1\r\nhundredth=1\r\nprogressbar=1\r\n"
    "\r\n[usercontrol]\r\nkeylock_time=1\r\nkeylock_buffer_sec=10\r\nkeylock_pitlaps=20";

// The corpus's journals were written within the hour before this.
constexpr int64_t kRestartedAtMs = lapwatch::kSimulatedWallClockStartMs + 60 * 60 * 1000;

void WriteBytes(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string ReadBytes(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

// Each run works in a folder of its own, with the settings above.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lapwatch::fuzz::WorkInOwnFolder("lapwatch-journal-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lapwatch;
    WriteBytes("stopwatch.ini", kSettings);
    std::remove("RQZ_Logfile.txt");
    std::remove(SetAsideName(1).c_str());
    const std::string journal(reinterpret_cast<const char*>(data), size);
    WriteBytes(kJournalFileName, journal);

    SimulatedStopwatch stopwatch;
    stopwatch.platform.SetWallClock(kRestartedAtMs);
    stopwatch.StartUp();
    const bool resumed = stopwatch.dlg.GetTrial().m_nCurLap != 0;
    JournalSession rewritten;
    // Resumed, the journal goes on whole; refused, it is set aside as it was.
    if (resumed && !ParseJournal(ReadBytes(kJournalFileName), rewritten)) std::abort();
    if (!resumed && ReadBytes(SetAsideName(1).c_str()) != journal) std::abort();
    if (stopwatch.platform.Messages().empty()) std::abort();
    stopwatch.platform.AdvanceBy(2000);
    return 0;
}
