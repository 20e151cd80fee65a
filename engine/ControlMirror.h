#pragma once
// What each control of the window shows, kept on the stopwatch's side of the
// seam. A tick refreshes every bound control several times, and every window
// call costs (a round trip to the window server under Wine): so only a change
// reaches the window, and a read-only text is read back from here. A check box
// can be clicked, and a spin's field typed into, so those are always asked.

#include <vector>

#include "engine/Platform.h"

namespace lapwatch {

class ControlMirror final : public Platform {
public:
    explicit ControlMirror(Platform& window) : m_window(window) {}

    void SetItemText(int id, const std::string& text) override;
    std::string GetItemText(int id) override;
    void SetCheck(int id, int state) override;
    int GetCheck(int id) override;
    void EnableItem(int id, bool enable) override;
    void ShowItem(int id, bool show) override;
    void SetProgressPos(int id, int pos) override;

    void FocusItem(int id) override { m_window.FocusItem(id); }
    int32_t GetSpinPos(int id) override { return m_window.GetSpinPos(id); }
    void SetSpinPos(int id, int pos) override { m_window.SetSpinPos(id, pos); }
    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
        return m_window.ShowMessage(text, caption, style);
    }
    void ShowWindowWarning(const std::string& text) override { m_window.ShowWindowWarning(text); }
    uint32_t ReadClock() override { return m_window.ReadClock(); }
    int64_t ReadUtcMs() override { return m_window.ReadUtcMs(); }
    void StartTimer() override { m_window.StartTimer(); }
    void StopTimer() override { m_window.StopTimer(); }
    bool LocalNow(LocalDateTime& now) override { return m_window.LocalNow(now); }
    void PlaySoundAsync(const char* fileName) override { m_window.PlaySoundAsync(fileName); }
    std::string ReadProfile(const char* section, const char* key, const char* fallback) override {
        return m_window.ReadProfile(section, key, fallback);
    }
    bool WriteProfile(const char* section, const char* key, const std::string& value) override {
        return m_window.WriteProfile(section, key, value);
    }
    bool FileExists(const char* name) override { return m_window.FileExists(name); }
    void ShellOpen(const char* name) override { m_window.ShellOpen(name); }
    bool RemoveFile(const char* name) override { return m_window.RemoveFile(name); }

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
    Shown& At(int id);

    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    Platform& m_window;
    std::vector<size_t> m_slotOfId;  // identifiers are small numbers
    std::vector<Shown> m_controls;
};

}  // namespace lapwatch
