#include <filesystem>

#include "TestRun.h"
#include "Text.h"
#include "WorkFolder.h"

namespace lapwatch::uitest {

namespace fs = std::filesystem;

namespace {

fs::path SettingsPath(const TestRun& run) { return fs::path(run.folder) / L"stopwatch.ini"; }

std::wstring ProfileString(const fs::path& file, const wchar_t* section, const wchar_t* key) {
    wchar_t value[256] = {};
    GetPrivateProfileStringW(section, key, L"<missing>", value, 256, file.c_str());
    return value;
}

}  // namespace

bool PrepareWorkFolder(TestRun& run, const std::wstring& soundsFolder) {
    const std::error_code error = PrepareFolder(run.folder, soundsFolder, SettingsBefore(run.scenario));
    return run.report.Check(!error, L"working folder with stopwatch.ini prepared",
                            L"in " + run.folder + L": " + Widen(error.message()));
}

void CheckSettingsWrittenBack(TestRun& run) {
    const fs::path file = SettingsPath(run);
    for (const Setting& setting : SettingsAfterClose(run.scenario)) {
        run.report.ExpectEqual(
            L"stopwatch.ini after closing: [" + std::wstring(setting.section) + L"] " + setting.key,
            setting.value, ProfileString(file, setting.section, setting.key));
    }
}

}  // namespace lapwatch::uitest
