/*
 * Finds and changes single values in INI text held as a list of lines, each with its own line end,
 * so that joining them again gives back what was not changed. Reading and writing share one path:
 * the bytes become Windows-1252 text, the text becomes lines, then the section is located and the
 * key is looked for only inside it. A read cuts the value out of the line found; a write replaces
 * or inserts one line, joins the list and returns to UTF-16 if the bytes came that way. Nothing is
 * kept between calls except the lines inside an IniText, which do not follow later changes of the
 * file.
 */
#include "settings/IniFile.h"

#include <cstdio>
#include <optional>
#include <cctype>
#include <vector>

#include "base/Cp1252.h"
#include "base/Platform.h"

namespace lapwatch {

namespace {

using Line = IniText::Line;

const char kLineEnd[] = "\r\n";

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks and tabs alone ends here; substr would throw on npos.
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The casts below matter for bytes from 0x80 up: where char is signed they would reach tolower
    // as negative numbers, which it does not allow.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// CR, LF and CR LF all end a line, as they do for the profile functions.
std::vector<Line> SplitLines(const std::string& content) {
    std::vector<Line> lines;
    size_t start = 0;
    // "a=1\r\n\nb" gives {"a=1", "\r\n"}, {"", "\n"} and {"b", ""}. A text that finishes with a
    // line end gets no extra empty line, because start has then reached the size.
    while (start < content.size()) {
        const size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back({content.substr(start), ""});
            break;
        }
        // The pair is tested first, or CR LF would count as two line ends. A CR as the very last
        // byte compares as one character and so is not taken for a pair.
        const bool crlf = content.compare(end, 2, "\r\n") == 0;
        const size_t endLength = crlf ? 2 : 1;
        lines.push_back({content.substr(start, end - start), content.substr(end, endLength)});
        start = end + endLength;
    }
    return lines;
}

// A path that cannot be read (missing, or a folder of that name) gives nothing.
std::optional<std::string> ReadBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string content;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
    // A result of 0 from fread means the end or an error, and only ferror tells them apart; it has
    // to be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return content;
}


// Little-endian UTF-16 after its byte order mark, as Notepad saves "Unicode".
std::string Cp1252OfUtf16(const std::string& bytes) {
    std::wstring wide;
    // Starts behind the two mark bytes and leaves out an odd last byte. The low byte comes first:
    // 41 00 gives 0x0041, "A".
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return WideToCp1252(wide);
}

bool IsUtf16(const std::string& bytes) { return bytes.compare(0, 2, "\xFF\xFE") == 0; }

std::string Utf16OfCp1252(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    // Low byte first again: 0x20AC, the euro sign, becomes AC 20.
    for (const wchar_t c : Cp1252ToWide(text)) bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF)};
    return bytes;
}

std::string TextOf(const std::string& bytes) { return IsUtf16(bytes) ? Cp1252OfUtf16(bytes) : bytes; }

// Text behind the bracket is ignored, so " [ gps ] x" names "gps". A line without the closing
// bracket is no header and stays inside the section above it.
std::optional<std::string> SectionName(const std::string& text) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
    const size_t close = trimmed.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Trim(trimmed.substr(1, close - 1));
}

// The first "=" ends the key. Comment lines need no case of their own: "; key=1" has the key ";
// key", which does not match "key".
bool IsKeyLine(const std::string& text, const std::string& key) {
    const size_t equals = text.find('=');
    return equals != std::string::npos && EqualsIgnoringCase(Trim(text.substr(0, equals)), key);
}

// Expects a line that IsKeyLine has accepted. Blanks are trimmed before the quotes go, so blanks
// inside quotes survive; the size test keeps a lone quote from counting as both ends. The length
// limit applies to what is left.
std::string ValueOf(const std::string& text) {
    std::string value = Trim(text.substr(text.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value.substr(0, kProfileValueMaxChars);
}

// Where a section's lines are: [first, end) after its header line.
struct SectionSpan {
    // At least 1, since the header stands before it; WithIniValue relies on that when it steps
    // back to the header. Equal to end for a section without lines.
    size_t first;
    size_t end;
};

// With the header at index 2 and the next header at 5 the span is [3, 5). A later section of the
// same name is not searched.
std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, const std::string& section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].text);
        if (!name || !EqualsIgnoringCase(*name, section)) continue;
        size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end].text)) ++end;
        return SectionSpan{i + 1, end};
    }
    return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<Line>& lines, const SectionSpan& span, const std::string& key) {
    for (size_t i = span.first; i < span.end; ++i)
        if (IsKeyLine(lines[i].text, key)) return i;
    return std::nullopt;
}

// Inserting after a last line that has no line end gives it one.
void InsertAfter(std::vector<Line>& lines, size_t index, const std::string& text) {
    if (lines[index].end.empty()) lines[index].end = kLineEnd;
    // This shifts the lines behind it, so a span found earlier no longer fits.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1, Line{text, kLineEnd});
}

}  // namespace

IniText::IniText(const std::string& bytes) : m_lines(SplitLines(TextOf(bytes))) {}

std::string IniText::Value(const std::string& section, const std::string& key, const std::string& fallback) const {
    const auto span = FindSection(m_lines, section);
    if (!span) return fallback;
    const auto index = FindKey(m_lines, *span, key);
    return index ? ValueOf(m_lines[*index].text) : fallback;
}

std::string ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                         const std::string& fallback) {
    const std::optional<std::string> bytes = ReadBytes(path);
    return bytes ? IniText(*bytes).Value(section, key, fallback) : fallback;
}

std::string WithIniValue(const std::string& bytes, const std::string& section, const std::string& key,
                         const std::string& value) {
    std::vector<Line> lines = SplitLines(TextOf(bytes));
    const std::string keyLine = key + "=" + value;
    const auto span = FindSection(lines, section);
    if (!span) {
        // Without this a last line "a=1" and the new header would join into "a=1[name]".
        if (!lines.empty() && lines.back().end.empty()) lines.back().end = kLineEnd;
        lines.push_back({"[" + section + "]", kLineEnd});
        lines.push_back({keyLine, kLineEnd});
    } else if (const auto index = FindKey(lines, *span, key)) {
        // Only the text is replaced; the line keeps its own end.
        lines[*index].text = keyLine;
    } else {
        size_t last = span->first - 1;  // the header, when the section has no lines yet
        // Blank lines at the end of the section stay below the new key. With the header at 4, a
        // key at 5, a blank line at 6 and the next header at 7, last becomes 5 and the key goes in
        // at 6.
        for (size_t i = span->first; i < span->end; ++i)
            if (!Trim(lines[i].text).empty()) last = i;
        InsertAfter(lines, last, keyLine);
    }
    std::string text;
    // Whole lines, NUL bytes included: a line cut short could move keys into
    // another section.
    for (const Line& line : lines) text += line.text + line.end;
    // A "Unicode" file stays UTF-16, as the profile functions keep it:
    // Windows-1252 bytes appended would garble the whole file, and its text in
    // Windows-1252 could begin with the byte order mark's two bytes.
    return IsUtf16(bytes) ? Utf16OfCp1252(text) : text;
}

bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    const std::string text = WithIniValue(ReadBytes(path).value_or(""), section, key, value);
    // Opening empties the file, so the new text has to be complete before this.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that it runs even after a short write; it can fail itself when
    // buffered bytes do not reach the disk.
    return std::fclose(file) == 0 && written;
}

}  // namespace lapwatch
