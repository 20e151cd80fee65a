/*
 * Sets up a run's working folder before the program starts, and compares its stopwatch.ini with
 * the scenario's expected values once the program has closed. The file is written as raw bytes but
 * read back through the Windows profile API, so the comparison is of values by section and key,
 * not of layout. Both ends take the path from run.folder and the contents from run.scenario.
 */
#include <filesystem>
#include <fstream>

#include "TestRun.h"
#include "Text.h"

namespace lapwatch::uitest {

namespace fs = std::filesystem;

namespace {

fs::path SettingsPath(const TestRun& run) { return fs::path(run.folder) / L"stopwatch.ini"; }

bool WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing before the test lets a failed write of buffered bytes show in the stream's state.
    return static_cast<bool>(out.flush());
}

// With the sound files the program starts without the notice that names missing ones.
void CopySounds(const fs::path& from, const fs::path& to, std::error_code& error) {
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        if (entry.path().extension() == L".wav") {
            fs::copy_file(entry.path(), to / entry.path().filename(), error);
        }
    }
}

std::wstring ProfileString(const fs::path& file, const wchar_t* section, const wchar_t* key) {
    wchar_t value[256] = {};
    // The default text tells an absent key from one with an empty value. The path must be a full
    // one, or the API looks in the Windows directory.
    GetPrivateProfileStringW(section, key, L"<missing>", value, 256, file.c_str());
    return value;
}

}  // namespace

bool PrepareWorkFolder(TestRun& run, const std::wstring& soundsFolder) {
    std::error_code error;
    fs::remove_all(run.folder, error);
    fs::create_directories(run.folder, error);
    if (!error) CopySounds(soundsFolder, run.folder, error);
    const bool written = !error && WriteBytes(SettingsPath(run), SettingsBefore(run.scenario));
    return run.report.Check(written, L"working folder with stopwatch.ini prepared",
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
