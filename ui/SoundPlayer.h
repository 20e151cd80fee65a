#pragma once
// Starts the sound cues on a thread of its own, and only while the system has
// a wave output device to play them on.
//
// A cue costs the window's thread up to milliseconds, and without an output
// device it costs far more, on a thread of the system's own at top priority:
// Wine without a sound driver (as in the virtual display the programs are
// measured and tested in) sets its audio up afresh for each cue, fails, and
// burns some 13 ms of processor time doing so. At a press, the closed
// segment's read-out and the clock then wait for the processor behind a sound
// that cannot play. A cue that finds no device fails silently in any case, so
// skipping it changes nothing that can be heard.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace lapwatch {

class SoundPlayer {
public:
    SoundPlayer();
    // A cue asked for before is still started.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Returns at once. The file is played as sndPlaySound plays it
    // asynchronously, cutting off a cue that still plays, without the
    // system's default sound in its place; the cues start in the order asked.
    void PlayAsync(std::wstring fileName);
    // The system's devices changed: the output devices are counted again.
    void RecountDevices();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::wstring> m_queue;
    bool m_recount = true;  // the first count is the thread's, so the window's start does not wait for it
    bool m_ending = false;
    std::thread m_thread;  // last: it starts once the rest is there
};

}  // namespace lapwatch
