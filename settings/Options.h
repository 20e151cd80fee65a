#pragma once
// The operator's options: the check boxes as the window shows them, the
// working copies that the stopwatch acts on, and the tunings read from
// "stopwatch.ini". One set, because the settings, the journal and the window
// each need all of it.

namespace lapwatch {

struct StopwatchOptions {
    // The check boxes.
    int m_bLogging = 0;
    int m_bSound = 0;
    int m_bCountdown = 0;
    int m_bKeyLock = 0;
    int m_bSecondsBar = 0;
    // Their working copies.
    bool m_bSoundOn = false;
    int m_bLoggingOn = 0;
    // The tunings.
    int m_nHundredth = 0;
    int m_tKeyLockTimeMs = 0;
    int m_tKeyLockBufferMs = 0;
    int m_tKeyLockPitMs = 0;
    int m_bPrecise = 0;  // a press is timed at the press, not by the last tick
};

}  // namespace lapwatch
