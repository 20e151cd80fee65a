#include "ui/ControlMirror.h"

namespace lapwatch {

// Identifiers run to about 1100 while some 50 controls are used: a small table
// of slots keeps the tick's look-ups in a few cache lines.
ControlMirror::Shown& ControlMirror::AddSlot(size_t index) {
    if (index >= m_slotOfId.size()) m_slotOfId.resize(index + 1, kNoSlot);
    m_slotOfId[index] = m_controls.size();
    return m_controls.emplace_back();
}

void ControlMirror::SetItemText(int id, const std::string& text) {
    Known<std::string>& shown = At(id).text;
    if (!shown.Differs(text)) return;
    m_window.SetItemText(id, text);
    shown.Set(text);
}

void ControlMirror::EnableItem(int id, bool enable) {
    Known<bool>& shown = At(id).enabled;
    if (!shown.Differs(enable)) return;
    m_window.EnableItem(id, enable);
    shown.Set(enable);
}

void ControlMirror::ShowItem(int id, bool show) {
    Known<bool>& shown = At(id).visible;
    if (!shown.Differs(show)) return;
    m_window.ShowItem(id, show);
    shown.Set(show);
}

void ControlMirror::SetProgressPos(int id, int pos) {
    Known<int>& shown = At(id).progress;
    if (!shown.Differs(pos)) return;
    m_window.SetProgressPos(id, pos);
    shown.Set(pos);
}

}  // namespace lapwatch
