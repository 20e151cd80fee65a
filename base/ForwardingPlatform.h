#pragma once
// A platform in front of another that passes every call on; the stopwatch's
// own layers (the control mirror, the quiet rebuild) override what they change.

#include "base/Platform.h"

namespace lapwatch {

class ForwardingPlatform : public Platform {
public:
    explicit ForwardingPlatform(Platform& inner) : m_inner(inner) {}

    void SetItemText(int id, const std::string& text) override { m_inner.SetItemText(id, text); }
    std::string GetItemText(int id) override { return m_inner.GetItemText(id); }
    void SetCheck(int id, int state) override { m_inner.SetCheck(id, state); }
    int GetCheck(int id) override { return m_inner.GetCheck(id); }
    void EnableItem(int id, bool enable) override { m_inner.EnableItem(id, enable); }
    void ShowItem(int id, bool show) override { m_inner.ShowItem(id, show); }
    void FocusItem(int id) override { m_inner.FocusItem(id); }
    int32_t GetSpinPos(int id) override { return m_inner.GetSpinPos(id); }
    void SetSpinPos(int id, int pos) override { m_inner.SetSpinPos(id, pos); }
    void SetProgressPos(int id, int pos) override { m_inner.SetProgressPos(id, pos); }
    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
        return m_inner.ShowMessage(text, caption, style);
    }
    void ShowWindowWarning(const std::string& text) override { m_inner.ShowWindowWarning(text); }

    uint32_t ReadClock() override { return m_inner.ReadClock(); }
    void StartTimer() override { m_inner.StartTimer(); }
    void StopTimer() override { m_inner.StopTimer(); }
    bool LocalNow(LocalDateTime& now) override { return m_inner.LocalNow(now); }
    int64_t ReadUtcMs() override { return m_inner.ReadUtcMs(); }

    void PlaySoundAsync(const char* fileName) override { m_inner.PlaySoundAsync(fileName); }

    bool WriteProfile(const char* section, const char* key, const std::string& value) override {
        return m_inner.WriteProfile(section, key, value);
    }

    bool FileExists(const char* name) override { return m_inner.FileExists(name); }
    bool ShellOpen(const char* name) override { return m_inner.ShellOpen(name); }
    std::string FullPath(const char* name) override { return m_inner.FullPath(name); }
    bool RemoveFile(const char* name) override { return m_inner.RemoveFile(name); }
    bool RenameFile(const char* from, const char* to) override { return m_inner.RenameFile(from, to); }
    std::FILE* OpenFile(const char* name, const char* mode) override { return m_inner.OpenFile(name, mode); }
    bool WriteFile(std::FILE* file, const std::string& bytes, bool throughToDisk) override {
        return m_inner.WriteFile(file, bytes, throughToDisk);
    }
    bool CloseFile(std::FILE* file) override { return m_inner.CloseFile(file); }
    std::vector<std::string> TakeLateWriteFailures() override { return m_inner.TakeLateWriteFailures(); }

protected:
    Platform& m_inner;
};

}  // namespace lapwatch
