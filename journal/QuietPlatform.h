#pragma once
// The platform as the stopwatch sees it while it rebuilds a session from its
// journal: everything passes through, except that no message box is shown (a
// question gets its default answer Yes) and no sound is played, since all of
// them were shown and heard when the events first happened.

#include "engine/Platform.h"

namespace lapwatch {

class QuietPlatform final : public Platform {
public:
    explicit QuietPlatform(Platform& platform) : m_platform(platform) {}

    void SetQuiet(bool quiet) { m_quiet = quiet; }

    void SetItemText(int id, const std::string& text) override { m_platform.SetItemText(id, text); }
    std::string GetItemText(int id) override { return m_platform.GetItemText(id); }
    void SetCheck(int id, int state) override { m_platform.SetCheck(id, state); }
    int GetCheck(int id) override { return m_platform.GetCheck(id); }
    void EnableItem(int id, bool enable) override { m_platform.EnableItem(id, enable); }
    void ShowItem(int id, bool show) override { m_platform.ShowItem(id, show); }
    void FocusItem(int id) override { m_platform.FocusItem(id); }
    int32_t GetSpinPos(int id) override { return m_platform.GetSpinPos(id); }
    void SetSpinPos(int id, int pos) override { m_platform.SetSpinPos(id, pos); }
    void SetProgressPos(int id, int pos) override { m_platform.SetProgressPos(id, pos); }
    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
        if (m_quiet) return (style & kMbYesNo) ? kIdYes : kIdOk;
        return m_platform.ShowMessage(text, caption, style);
    }
    void ShowWindowWarning(const std::string& text) override { m_platform.ShowWindowWarning(text); }

    uint32_t ReadClock() override { return m_platform.ReadClock(); }
    void StartTimer() override { m_platform.StartTimer(); }
    void StopTimer() override { m_platform.StopTimer(); }
    bool LocalNow(LocalDateTime& now) override { return m_platform.LocalNow(now); }
    int64_t ReadUtcMs() override { return m_platform.ReadUtcMs(); }

    void PlaySoundAsync(const char* fileName) override {
        if (!m_quiet) m_platform.PlaySoundAsync(fileName);
    }

    std::string ReadProfile(const char* section, const char* key, const char* fallback) override {
        return m_platform.ReadProfile(section, key, fallback);
    }
    bool WriteProfile(const char* section, const char* key, const std::string& value) override {
        return m_platform.WriteProfile(section, key, value);
    }

    bool FileExists(const char* name) override { return m_platform.FileExists(name); }
    void ShellOpen(const char* name) override { m_platform.ShellOpen(name); }
    bool RemoveFile(const char* name) override { return m_platform.RemoveFile(name); }

private:
    Platform& m_platform;
    bool m_quiet = false;
};

}  // namespace lapwatch
