// Any bytes as a settings file: reading never fails, and a write changes the
// written key alone, so another key reads as it did before.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings/IniFile.h"
#include "tests/fuzz/OwnFolder.h"

namespace {

const char kPath[] = "fuzz.ini";

struct Key {
    const char* section;
    const char* name;
};
constexpr Key kKeys[] = {{"init", "sound_on"}, {"init", "logging"}, {"usercontrol", "keylock_time"}, {"x", "y"}};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

void WriteBytes(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(kPath, "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

// The file is written in a folder of the run's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lapwatch::fuzz::WorkInOwnFolder("lapwatch-ini-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Key& written = kKeys[data[0] % kKeyCount];
    const Key& other = kKeys[(data[0] / kKeyCount) % kKeyCount];
    WriteBytes(data + 1, size - 1);

    const std::string otherBefore = lapwatch::ReadIniValue(kPath, other.section, other.name, "<none>");
    Require(lapwatch::WriteIniValue(kPath, written.section, written.name, "42"));
    Require(lapwatch::ReadIniValue(kPath, written.section, written.name, "<none>") == "42");
    if (&other != &written)
        Require(lapwatch::ReadIniValue(kPath, other.section, other.name, "<none>") == otherBefore);
    return 0;
}
