#pragma once
// The text of a read-out control. It remembers whether it changed since the
// window was last given it, and tells its owner that some read-out changed, so
// a refresh passes over the unchanged ones without comparing them: a tick
// refreshes some thirty read-outs three times over.

#include <ostream>
#include <string>
#include <string_view>

namespace lapwatch {

class ReadoutText {
public:
    // The same text again is no change: the tick rewrites several texts every
    // 10 ms, most of them as they were.
    ReadoutText& operator=(std::string_view text) {
        if (text == m_text) return *this;
        m_text.assign(text);
        m_changed = true;
        if (m_anyChanged) *m_anyChanged = true;
        return *this;
    }
    void clear() { *this = std::string_view(); }

    const std::string& str() const { return m_text; }
    operator const std::string&() const { return m_text; }
    bool empty() const { return m_text.empty(); }

    // True once after each change; a new read-out counts as changed, since the
    // window has not been given it yet.
    bool TakeChange() {
        if (!m_changed) return false;
        m_changed = false;
        return true;
    }
    // The owner's flag, set with every change; the owner clears it.
    void ReportChangesTo(bool& anyChanged) { m_anyChanged = &anyChanged; }

    friend bool operator==(const ReadoutText& readout, const std::string& text) { return readout.m_text == text; }
    friend bool operator!=(const ReadoutText& readout, const std::string& text) { return readout.m_text != text; }
    friend std::ostream& operator<<(std::ostream& out, const ReadoutText& readout) { return out << readout.m_text; }

private:
    std::string m_text;
    bool m_changed = true;
    bool* m_anyChanged = nullptr;
};

}  // namespace lapwatch
