#pragma once
// The main window's controls as the view reaches them, and the mirror in
// front of them. A tick shows the view several times, and every window call
// costs (a round trip to the window server under Wine): so only a change
// reaches the window. Portable: the host benchmark counts what passes.

#include <string>
#include <vector>

namespace lapwatch {

class Controls {
public:
    virtual ~Controls() = default;
    virtual void SetItemText(int id, const std::string& text) = 0;
    virtual void SetCheck(int id, int state) = 0;
    virtual void EnableItem(int id, bool enable) = 0;
    virtual void ShowItem(int id, bool show) = 0;
    virtual void FocusItem(int id) = 0;
    virtual void SetSpinPos(int id, int pos) = 0;
    virtual void SetProgressPos(int id, int pos) = 0;
};

// A focus and a spin's position always pass: the operator moves the one and
// types into the other's field behind the mirror's back.
class ControlMirror final : public Controls {
public:
    explicit ControlMirror(Controls& window) : m_window(window) {}

    // Inline: the view passes every check box, three times a tick.
    void SetItemText(int id, const std::string& text) override {
        if (At(id).text.Take(text)) m_window.SetItemText(id, text);
    }
    void SetCheck(int id, int state) override {
        if (At(id).check.Take(state)) m_window.SetCheck(id, state);
    }
    void EnableItem(int id, bool enable) override {
        if (At(id).enabled.Take(enable)) m_window.EnableItem(id, enable);
    }
    void ShowItem(int id, bool show) override {
        if (At(id).visible.Take(show)) m_window.ShowItem(id, show);
    }
    void FocusItem(int id) override { m_window.FocusItem(id); }
    void SetSpinPos(int id, int pos) override { m_window.SetSpinPos(id, pos); }
    void SetProgressPos(int id, int pos) override {
        if (At(id).progress.Take(pos)) m_window.SetProgressPos(id, pos);
    }
    // The operator clicked the box: it shows the state already.
    void NoteCheck(int id, int state) { At(id).check.Set(state); }

private:
    // Unknown until first written.
    template <typename T>
    struct Known {
        bool known = false;
        T value{};
        void Set(const T& next) { known = true, value = next; }
        // True when the control does not show it yet; it shows it from now on.
        bool Take(const T& next) {
            if (known && value == next) return false;
            Set(next);
            return true;
        }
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

    Controls& m_window;
    std::vector<size_t> m_slotOfId;  // identifiers are small numbers
    std::vector<Shown> m_controls;
};

}  // namespace lapwatch
