#pragma once
// The platform as the stopwatch sees it while it rebuilds a session from its
// journal: everything passes through, except that no message box is shown (a
// question gets its default answer Yes) and no sound is played, since all of
// them were shown and heard when the events first happened.

#include "base/ForwardingPlatform.h"

namespace lapwatch {

class QuietPlatform final : public ForwardingPlatform {
public:
    explicit QuietPlatform(Platform& platform) : ForwardingPlatform(platform) {}

    void SetQuiet(bool quiet) { m_quiet = quiet; }

    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
        if (m_quiet) return (style & kMbYesNo) ? kIdYes : kIdOk;
        return m_inner.ShowMessage(text, caption, style);
    }
    void PlaySoundAsync(const char* fileName) override {
        if (!m_quiet) m_inner.PlaySoundAsync(fileName);
    }

private:
    bool m_quiet = false;
};

}  // namespace lapwatch
