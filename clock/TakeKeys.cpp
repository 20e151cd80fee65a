/*
 * Turns a comma-separated text of key names into virtual-key codes. ParseTakeKeys cuts and trims
 * the entries; KeyOf tries each as a single letter or digit, then against the name table, then as
 * F1 to F24, and last as a numeric code. IsReserved then turns down keys that already mean
 * something else. Refused entries come back in their own list beside the accepted ones.
 */
#include "clock/TakeKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "clock/Shortcuts.h"

namespace lapwatch {
namespace {

struct KeyName {
    const char* name;
    unsigned virtualKey;
};

// Letters, digits and F1 to F24 are found without a table.
constexpr KeyName kKeyNames[] = {
    {"Space", 0x20},    {"Enter", 0x0D},  {"Return", 0x0D}, {"Tab", 0x09},     {"Backspace", 0x08},
    {"PageUp", 0x21},   {"Prior", 0x21},  {"PageDown", 0x22}, {"Next", 0x22},  {"End", 0x23},
    {"Home", 0x24},     {"Left", 0x25},   {"Up", 0x26},     {"Right", 0x27},   {"Down", 0x28},
    {"Insert", 0x2D},   {"Delete", 0x2E}, {"Pause", 0x13},  {"Period", 0xBE},  {"Comma", 0xBC},
};

constexpr unsigned kVkF1 = 0x70;
constexpr unsigned kVkF10 = 0x79;
constexpr int kFunctionKeys = 24;

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together, so "Page" does not match "PageUp".
    return i == a.size() && !b[i];
}

enum class Radix { Decimal, DecimalOrHex };

// The digits of a whole number, decimal or (where allowed) hexadecimal after
// "0x", and nothing else: an entry that only begins with a number names no key.
std::optional<long> WholeNumber(const std::string& text, Radix radix) {
    const bool hex = radix == Radix::DecimalOrHex && text.size() > 2 && text[0] == '0' &&
                     (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    constexpr size_t kMaxDigits = 4;
    // The limit counts leading zeros but not the 0x, and keeps strtol clear of overflow.
    if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
    for (char c : digits)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
            return std::nullopt;
    return std::strtol(digits.c_str(), nullptr, hex ? 16 : 10);
}

// Zero when the entry names no key.
unsigned KeyOf(const std::string& entry) {
    // A lone digit names the key with that digit, not a code: "8" gives 0x38, while code 8 needs
    // "08" or "0x8".
    if (entry.size() == 1 && std::isalnum(static_cast<unsigned char>(entry[0])))
        return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(entry[0])));
    for (const KeyName& key : kKeyNames)
        if (SameName(entry, key.name)) return key.virtualKey;
    // "F12" gives 0x70 + 11 = 0x7B; "F25" falls through and fails below as a number.
    if (entry[0] == 'F' || entry[0] == 'f') {
        const std::optional<long> number = WholeNumber(entry.substr(1), Radix::Decimal);
        if (number && *number >= 1 && *number <= kFunctionKeys) return kVkF1 + static_cast<unsigned>(*number - 1);
    }
    const std::optional<long> code = WholeNumber(entry, Radix::DecimalOrHex);
    if (code && *code >= 1 && *code <= 254) return static_cast<unsigned>(*code);
    return 0;
}

// Z, K and Esc keep their own meaning; F10 opens the window's menu.
bool IsReserved(unsigned virtualKey) {
    if (virtualKey == kVkF10) return true;
    // Comparing the command rather than the key lets Space and S through, since they take the time
    // anyway; the null command of Esc differs and so counts as reserved.
    for (size_t i = 0; i < kShortcutCount; ++i)
        if (kShortcuts[i].virtualKey == virtualKey) return kShortcuts[i].command != &CRQZStopwatchDlg::OnBnClickedStart;
    return false;
}

}  // namespace

TakeKeyList ParseTakeKeys(const std::string& text) {
    TakeKeyList list;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma, min turns npos into the text's length, so start becomes length
        // + 1 and the loop ends. After a trailing comma start equals the length, which substr
        // still accepts.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string entry = Trim(text.substr(start, comma - start));
        start = comma + 1;
        if (entry.empty()) continue;
        const unsigned key = KeyOf(entry);
        if (key == 0 || IsReserved(key)) {
            list.wrong.push_back(entry);
        } else {
            // Both lists grow together, so one index finds a key and its spelling; duplicates are
            // kept.
            list.keys.push_back(key);
            list.accepted.push_back(entry);
        }
    }
    return list;
}

}  // namespace lapwatch
