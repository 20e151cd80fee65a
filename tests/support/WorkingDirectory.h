#pragma once
// Each test runs in a fresh temporary working directory, since the stopwatch
// keeps its settings and log files in the working directory.

#include <string>

namespace lapwatch::test {

class ScopedWorkingDirectory {
public:
    ScopedWorkingDirectory();
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    const std::string& Path() const { return m_path; }
    // Removes the directory while it is still the working directory, so that
    // nothing can be created in it, not even by root.
    void MakeUnwritable();

private:
    std::string m_previous;
    std::string m_path;
};

std::string ReadFile(const std::string& name);
void WriteFile(const std::string& name, const std::string& content);
bool FileExists(const std::string& name);

}  // namespace lapwatch::test
