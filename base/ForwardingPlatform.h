/*
 * Implements each Platform call by making the same call on a wrapped platform and handing back its
 * result. A derived layer overrides what it changes and reaches the wrapped platform through
 * m_inner, as QuietPlatform does for message boxes and sounds. The wrapper keeps no state but that
 * reference, so both sides share one clock, one timer and the same files.
 */
#pragma once
// A platform in front of another that passes every call on; the stopwatch's
// own layer (the quiet rebuild) overrides what it changes.

#include "base/Platform.h"

namespace lapwatch {

// A pure virtual function added to Platform needs a forward here too, or derived layers that don't
// override it become abstract.
class ForwardingPlatform : public Platform {
public:
    // The inner platform is not owned and must outlive this object.
    explicit ForwardingPlatform(Platform& inner) : m_inner(inner) {}

    void ShowView(const StopwatchView& view) override { m_inner.ShowView(view); }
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
    // The handle is the inner platform's own, so writing and closing it must end up there as well.
    std::FILE* OpenFile(const char* name, const char* mode) override { return m_inner.OpenFile(name, mode); }
    bool WriteFile(std::FILE* file, const std::string& bytes, bool throughToDisk) override {
        return m_inner.WriteFile(file, bytes, throughToDisk);
    }
    bool CloseFile(std::FILE* file) override { return m_inner.CloseFile(file); }
    // Failures are reported once, so a call through here also takes them from callers that ask the
    // inner platform directly.
    std::vector<std::string> TakeLateWriteFailures() override { return m_inner.TakeLateWriteFailures(); }

protected:
    Platform& m_inner;
};

}  // namespace lapwatch
