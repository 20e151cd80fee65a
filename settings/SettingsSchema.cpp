/*
 * Turns a setting's text into a number by its key's kind, checks it against the key's range, and
 * builds the German box texts and the default file from the same table. Reading has two steps:
 * NumberIn gives the number whether in range or not, and AcceptedNumber keeps it only if Accepts
 * does. The longer box texts are put together from RangeText and SetBackNote, in Windows-1252
 * bytes.
 */
#include "settings/SettingsSchema.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "base/Format.h"

namespace lapwatch {
namespace {

const char kInvalidEntry[] = "Ung\xFCltiger INI-Eintrag";
const char kInvalidEntries[] = "Ung\xFCltige INI-Eintr\xE4ge";

// Read as atoi reads, except that a number beyond an int counts as the largest
// or smallest int instead of wrapping, so it is out of every range.
int ToIntSaturated(const std::string& text) {
    // strtoll stops at the ends of long long, so even thirty digits reach the clamp as a huge
    // number. Text without a leading number gives 0, and "12abc" gives 12.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The length limits keep atoi within an int.
std::optional<int> DigitsNumber(const std::string& text) {
    if (text.size() > 7 || !AllDigits(text)) return std::nullopt;
    return std::atoi(text.c_str());
}

std::optional<int> SignedDigitsNumber(const std::string& text) {
    // A lone "-" leaves nothing for AllDigits and is refused; "-30000" just fits the six
    // characters.
    const size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() > 6 || !AllDigits(std::string_view(text).substr(digitsFrom))) return std::nullopt;
    return std::atoi(text.c_str());
}

bool StartsWithCom(const std::string& text) {
    return text.size() >= 3 && (text[0] == 'C' || text[0] == 'c') && (text[1] == 'O' || text[1] == 'o') &&
           (text[2] == 'M' || text[2] == 'm');
}

}  // namespace

bool HasRange(const SettingKey& key) { return key.min != INT_MIN || key.max != INT_MAX; }

bool Accepts(const SettingKey& key, int value) { return value >= key.min && value <= key.max; }

std::optional<int> NumberIn(const SettingKey& key, const std::string& text) {
    switch (key.kind) {
        case SettingKind::Number:
            return ToIntSaturated(text);
        case SettingKind::Bit:
            if (text == "0" || text == "1") return text[0] - '0';
            return std::nullopt;
        case SettingKind::Port:
            if (!StartsWithCom(text)) return std::nullopt;
            // "com12" gives 12 and a bare "COM" none; "COM0" gives 0 here and is turned away only
            // by the range.
            return DigitsNumber(text.substr(3));
        case SettingKind::Digits:
            return DigitsNumber(text);
        case SettingKind::SignedDigits:
            return SignedDigitsNumber(text);
        case SettingKind::KeyList:
        case SettingKind::Line:
            break;
    }
    return std::nullopt;
}

// None means unreadable or out of range alike; NumberIn tells them apart. For countdownmin, "9"
// reads as 9 but is below 10.
std::optional<int> AcceptedNumber(const SettingKey& key, const std::string& text) {
    const std::optional<int> number = NumberIn(key, text);
    if (number && Accepts(key, *number)) return number;
    return std::nullopt;
}

// The key's row must have words: without them the three parts are null pointers, as for
// countdownmin, which has a range but no words.
std::string RangeText(const SettingKey& key) {
    return Format("%s%d%s%d%s", key.words.before, key.min, key.words.join, key.max, key.words.after);
}

std::string SetBackNote(const SettingKey& key) {
    // The literal is split because \xFC would take the c after it as one more hex digit.
    return Format("\"%s\" wurde zur\xFC" "ck auf \"%s\" gesetzt", key.name, key.fallback);
}

std::string OutOfRangeText(const SettingKey& key) {
    return Format("%s: %s\n%s", kInvalidEntry, RangeText(key).c_str(), SetBackNote(key).c_str());
}

std::string CorrectedEntryText(const std::string& problem) {
    return Format("%s in \"%s\": %s", kInvalidEntry, kSettingsFileName, problem.c_str());
}

std::string SettingProblemsText(const char* section, const std::vector<SettingProblem>& problems,
                                const char* fileName) {
    std::string text = std::string(problems.size() == 1 ? kInvalidEntry : kInvalidEntries) + ":";
    for (const SettingProblem& problem : problems)
        text += Format("\n\n%s, [%s] %s=%s\n%s", fileName, section, problem.key.c_str(), problem.value.c_str(),
                       problem.instead.c_str());
    return text;
}

std::string DefaultSettingsText() {
    std::string text;
    const char* section = nullptr;
    for (const SettingKey& key : kSettingKeys) {
        if (key.presence != SettingPresence::InDefaultText) continue;
        // Rows of a section must stand together in the table, since each change of section writes
        // a heading. ByHand rows are skipped first, so [gps] and [prognose] get none.
        if (!section || std::string_view(section) != key.section) {
            if (section) text += "\r\n\r\n";
            text += std::string("[") + key.section + "]";
            section = key.section;
        }
        text += std::string("\r\n") + key.name + "=" + key.fallback;
    }
    return text;
}

}  // namespace lapwatch
