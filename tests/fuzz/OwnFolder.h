#pragma once
// Every fuzz target reads and writes the stopwatch's files in the working
// directory; each run gets a temporary folder of its own for them.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace lapwatch::fuzz {

inline void WorkInOwnFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

}  // namespace lapwatch::fuzz
