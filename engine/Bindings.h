#pragma once
// Which member each control of the main window shows: the one table that the
// window's refresh, its read-back and the replay tool all copy by.

#include <string>
#include <vector>

#include "engine/ControlIds.h"
#include "engine/ReadoutText.h"

namespace lapwatch {

class CRQZStopwatchDlg;

enum class Exchange { Text, Check };

struct Binding {
    int id;
    Exchange kind;
    const char* member;                        // the member's own name
    ReadoutText CRQZStopwatchDlg::*text;       // for Exchange::Text
    int CRQZStopwatchDlg::*flag;               // for Exchange::Check
};

using BindingTable = std::vector<Binding>;

// Built once per stopwatch: the seconds bar's check box has the build's identifier.
BindingTable MakeBindings(const ControlLayout& layout);

}  // namespace lapwatch
