#pragma once
// A small reader and writer of INI text that behaves like the Windows profile
// functions: section and key names match without regard to case, a write
// changes only the line of its key. Every build reads the settings with it,
// from the file's text read once; the writer serves builds without the
// profile functions.

#include <string>
#include <vector>

namespace lapwatch {

// The program's settings file in its working folder, which the report reads the line from too.
extern const char kSettingsFileName[];

// The text of a settings file, read once and then asked for any number of keys.
class IniText {
public:
    // The file's bytes in Windows-1252; a file saved as UTF-16 ("Unicode",
    // with its byte order mark) is read as the profile functions read it.
    explicit IniText(const std::string& bytes);

    // The key's value (blanks around it and enclosing quotes removed, at most
    // 499 characters) in the first section of that name, from the key's first
    // line there, or the fallback when the section or the key is missing. A
    // key present with an empty value yields the empty text.
    std::string Value(const std::string& section, const std::string& key, const std::string& fallback) const;

    struct Line {
        std::string text;
        std::string end;  // "\r\n", "\n", "\r" or "" for a last line without one
    };

private:
    std::vector<Line> m_lines;
};

// As IniText reads it, or the fallback when the file is missing too.
std::string ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                         const std::string& fallback);

// The file's bytes with the key's value replaced in its line, a missing key
// added at the end of its section, a missing section appended; every other
// line (comments, blank lines, the other keys in their order, each line's end)
// stays as it was. A file saved as UTF-16 stays UTF-16.
std::string WithIniValue(const std::string& bytes, const std::string& section, const std::string& key,
                         const std::string& value);

// WithIniValue on the file, a missing file created. False when the file
// cannot be written.
bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace lapwatch
