#pragma once
// Extra keys that take the time like Space: presenter remotes send Page Down,
// Page Up, Right, B or F5; foot switches and big buttons often Enter, F12 or a
// letter. Named in "stopwatch.ini" by virtual-key name or code.

#include <string>
#include <vector>

namespace lapwatch {

struct TakeKeyList {
    std::vector<unsigned> keys;         // virtual-key codes, in the order given
    std::vector<std::string> accepted;  // the entries of those keys, as written
    std::vector<std::string> wrong;     // entries that name no key or a key that is taken
};

// "PageDown, F5, 0x42, 13": names without regard to case, codes decimal or
// hexadecimal; blanks around an entry do not count, empty entries are skipped.
// An entry counts only as a whole: "13x" or "13" followed by a NUL is wrong.
TakeKeyList ParseTakeKeys(const std::string& text);

}  // namespace lapwatch
