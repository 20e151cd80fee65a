#pragma once
// What each control of the window shows, kept on the stopwatch's side of the
// seam. A tick refreshes every bound control several times, and every window
// call costs (a round trip to the window server under Wine): so only a change
// reaches the window, and a read-only text is read back from here. A check box
// can be clicked, and a spin's field typed into, so those are always asked.

#include <vector>

#include "base/ForwardingPlatform.h"

namespace lapwatch {

class ControlMirror final : public ForwardingPlatform {
public:
    explicit ControlMirror(Platform& window) : ForwardingPlatform(window) {}

    void SetItemText(int id, const std::string& text) override;
    std::string GetItemText(int id) override;
    // Inline: a refresh passes every check box, three times a tick.
    void SetCheck(int id, int state) override {
        Known<int>& shown = At(id).check;
        if (!shown.Differs(state)) return;
        m_inner.SetCheck(id, state);
        shown.Set(state);
    }
    int GetCheck(int id) override;
    void EnableItem(int id, bool enable) override;
    void ShowItem(int id, bool show) override;
    void SetProgressPos(int id, int pos) override;

private:
    // Unknown until first written or read.
    template <typename T>
    struct Known {
        bool known = false;
        T value{};
        bool Differs(const T& next) const { return !known || value != next; }
        void Set(const T& next) { known = true, value = next; }
    };
    struct Shown {
        Known<std::string> text;
        Known<int> check;
        Known<bool> enabled;
        Known<bool> visible;
        Known<int> progress;
    };
    Shown& At(int id) {
        const size_t index = static_cast<size_t>(id);
        if (index < m_slotOfId.size() && m_slotOfId[index] != kNoSlot) return m_controls[m_slotOfId[index]];
        return AddSlot(index);
    }
    Shown& AddSlot(size_t index);

    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    std::vector<size_t> m_slotOfId;  // identifiers are small numbers
    std::vector<Shown> m_controls;
};

}  // namespace lapwatch
