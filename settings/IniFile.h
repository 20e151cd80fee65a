#pragma once
// A small reader and writer of INI text that behaves like the Windows profile
// functions, for builds without them: section and key names match without
// regard to case, a write changes only the line of its key.

#include <string>

namespace lapwatch {

// The key's value (blanks around it and enclosing quotes removed, at most 499
// characters), or the fallback when the file, the section or the key is
// missing. A key present with an empty value yields the empty text.
std::string ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                         const std::string& fallback);

// Replaces the key's value in its line, adds a missing key at the end of its
// section, appends a missing section, creates a missing file; every other line
// stays as it was. False when the file cannot be written.
bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace lapwatch
