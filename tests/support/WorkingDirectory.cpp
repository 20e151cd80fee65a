/*
 * Gives a test a temporary directory as its working directory, and reads, writes and finds files
 * by name there. The working directory belongs to the whole process, so the constructor remembers
 * the previous one and the destructor goes back to it.
 */
#include "tests/support/WorkingDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lapwatch::test {

ScopedWorkingDirectory::ScopedWorkingDirectory() : m_previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lapwatch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
    m_path = pattern;
    std::filesystem::current_path(m_path);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void ScopedWorkingDirectory::MakeUnwritable() { std::filesystem::remove_all(m_path); }

std::string ReadFile(const std::string& name) {
    // Binary mode keeps CR LF as stored; a file that cannot be opened reads as an empty string.
    std::ifstream file(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
}

bool FileExists(const std::string& name) { return std::filesystem::exists(name); }

}  // namespace lapwatch::test
