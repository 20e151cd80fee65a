#pragma once
// Which member each control of the main window shows: the one table that the
// window's refresh, its read-back and the replay tool all copy by.

#include <array>
#include <string>

#include "engine/RQZStopwatchDlg.h"

namespace lapwatch {

enum class Exchange { Text, Check };

struct Binding {
    int id;
    Exchange kind;
    const char* member;                        // the member's own name
    std::string CRQZStopwatchDlg::*text;       // for Exchange::Text
    int CRQZStopwatchDlg::*flag;               // for Exchange::Check
};

using BindingTable = std::array<Binding, 38>;

const BindingTable& BindingsFor(const ControlLayout& layout);

}  // namespace lapwatch
