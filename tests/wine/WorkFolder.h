#pragma once
// A program's working folder, made afresh for each start.

#include <filesystem>
#include <string>
#include <system_error>

namespace lapwatch::uitest {

// Empties the folder, copies the .wav files of soundsFolder into it (they are
// optional: without them the program is only silent) and writes stopwatch.ini
// with the given bytes, unless they are empty.
std::error_code PrepareFolder(const std::wstring& folder, const std::wstring& soundsFolder,
                              const std::string& settings);

// The file made to hold exactly these bytes.
bool WriteBytes(const std::filesystem::path& file, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& file);

}  // namespace lapwatch::uitest
