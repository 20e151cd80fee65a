#pragma once
// Which control of the main window shows which part of the stopwatch's view,
// and the view copied to the controls. Portable, so that the host benchmark
// counts the window calls that the Windows side makes.

#include <array>
#include <optional>

#include "engine/StopwatchView.h"
#include "ui/ControlIds.h"
#include "ui/ControlMirror.h"

namespace lapwatch {

int ControlOf(Readout readout);
// The seconds bar's check box has the build's identifier.
int ControlOf(Option option, const ControlLayout& layout);
// The check box's option; nothing for any other control.
std::optional<Option> OptionOfControl(int id, const ControlLayout& layout);
int SpinOf(WaitingField field);
bool IsWaitingTimeField(int id);

class ViewOnControls {
public:
    ViewOnControls(Controls& window, const ControlLayout& layout) : m_mirror(window), m_layout(layout) {}

    // Only what changed reaches the window; a field is written at each of the
    // stopwatch's writes, the focus moved at each of its requests.
    void Show(const StopwatchView& view);
    // The operator clicked the check box: it shows the state already.
    void NoteCheck(Option option, int state) { m_mirror.NoteCheck(ControlOf(option, m_layout), state); }

private:
    void ShowReadouts(const StopwatchView& view);
    void ShowStates(const StopwatchView& view);
    void WriteFieldsAndFocus(const StopwatchView& view);

    ControlMirror m_mirror;
    ControlLayout m_layout;
    std::array<unsigned, kWaitingFieldCount> m_fieldWritesSeen{};
    unsigned m_focusRequestsSeen = 0;
};

}  // namespace lapwatch
