/*
 * Rebuilds a working folder in order, from emptying to sounds to settings, each later step running
 * only while no error is set, and reads and writes whole files as raw bytes.
 */
#include "WorkFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lapwatch::uitest {

namespace fs = std::filesystem;

namespace {

void CopySounds(const fs::path& from, const fs::path& to, std::error_code& error) {
    if (from.empty()) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        // The extension is compared case-sensitively, so ".WAV" is passed over; subfolders are not
        // searched.
        if (entry.path().extension() == L".wav") fs::copy_file(entry.path(), to / entry.path().filename(), error);
    }
}

}  // namespace

std::error_code PrepareFolder(const std::wstring& folder, const std::wstring& soundsFolder,
                              const std::string& settings) {
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    if (!error) CopySounds(soundsFolder, folder, error);
    if (!error && !settings.empty() && !WriteBytes(fs::path(folder) / L"stopwatch.ini", settings))
        error = std::make_error_code(std::errc::io_error);
    return error;
}

bool WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing first brings a failed write of buffered bytes into the stream state that is
    // returned.
    return static_cast<bool>(out.flush());
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just like an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace lapwatch::uitest
