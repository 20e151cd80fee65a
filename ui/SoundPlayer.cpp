#include "ui/SoundPlayer.h"

#include <windows.h>

#include <mmsystem.h>

#include <utility>

namespace lapwatch {
namespace {

// Without a device the count is taken again this often, so that headphones
// plugged in (which the system need not announce as a device change) are
// played on soon. Counting costs milliseconds where there is no device.
constexpr std::chrono::seconds kRecountWhileSilent{10};

}  // namespace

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

void SoundPlayer::RecountDevices() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_recount = true;
    }
    m_wake.notify_one();
}

void SoundPlayer::Run() {
    using Clock = std::chrono::steady_clock;
    bool hasOutput = false;
    Clock::time_point countedAt;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_recount || (!hasOutput && Clock::now() - countedAt >= kRecountWhileSilent)) {
            m_recount = false;
            lock.unlock();
            hasOutput = waveOutGetNumDevs() > 0;
            countedAt = Clock::now();
            lock.lock();
            continue;
        }
        if (!m_queue.empty()) {
            const std::wstring fileName = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            if (hasOutput) sndPlaySoundW(fileName.c_str(), SND_ASYNC | SND_NODEFAULT);
            lock.lock();
            continue;
        }
        if (m_ending) return;
        if (hasOutput)
            m_wake.wait(lock);
        else
            m_wake.wait_until(lock, countedAt + kRecountWhileSilent);
    }
}

}  // namespace lapwatch
