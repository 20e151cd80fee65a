#pragma once
// Starts the sound cues on a thread of its own. Starting a cue costs the
// window's thread up to milliseconds (under Wine without a sound driver it
// sets the audio up afresh for every cue), and at a press the closed segment's
// read-out and the clock would wait behind it.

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

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::wstring> m_queue;
    bool m_ending = false;
    std::thread m_thread;  // last: it starts once the rest is there
};

}  // namespace lapwatch
