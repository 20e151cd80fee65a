/*
 * Hands file names from the callers to one worker thread through a queue under a mutex; the thread
 * lives as long as the object.
 */
#include "ui/SoundPlayer.h"

#include <windows.h>

#include <mmsystem.h>

#include <utility>

namespace lapwatch {
SoundPlayer::SoundPlayer() : m_thread([this] { Run(); }) {}

SoundPlayer::~SoundPlayer() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SoundPlayer::PlayAsync(std::wstring fileName) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(fileName));
    }
    m_wake.notify_one();
}

void SoundPlayer::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (!m_queue.empty()) {
            const std::wstring fileName = std::move(m_queue.front());
            m_queue.pop_front();
            // Released during the call, so that PlayAsync never waits behind a starting cue.
            lock.unlock();
            sndPlaySoundW(fileName.c_str(), SND_ASYNC | SND_NODEFAULT);
            lock.lock();
            continue;
        }
        // Looked at only with the queue empty, so cues still queued are started first.
        if (m_ending) return;
        m_wake.wait(lock);
    }
}

}  // namespace lapwatch
