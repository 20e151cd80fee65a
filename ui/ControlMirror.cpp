#include "ui/ControlMirror.h"

namespace lapwatch {

// Identifiers run to about 1100 while some 50 controls are used: a small table
// of slots keeps the tick's look-ups in a few cache lines.
ControlMirror::Shown& ControlMirror::AddSlot(size_t index) {
    if (index >= m_slotOfId.size()) m_slotOfId.resize(index + 1, kNoSlot);
    m_slotOfId[index] = m_controls.size();
    return m_controls.emplace_back();
}

}  // namespace lapwatch
