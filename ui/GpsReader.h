#pragma once
// Reads the GPS receiver's port on a thread of its own and does what the link
// (gps/ReceiverLink) makes of the bytes: stamps each sentence with the
// stopwatch's clock at its arrival, writes the set-up's bytes, switches the
// port's baud rate. The window's thread collects the sentences and the link's
// status when the reader posts it a message. A port that is missing, taken or
// unplugged is tried again every few seconds, since receivers come back after
// a USB reset.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "gps/ReceiverLink.h"

namespace lapwatch {

// Posted to the window when sentences wait or the link's status has changed;
// wParam and lParam are unused.
constexpr UINT kGpsSentencesMessage = WM_APP + 1;

struct StampedSentence {
    std::string text;
    uint32_t arrivalClock;  // timeGetTime() at arrival
};

class GpsReader {
public:
    GpsReader(HWND window, int port, int baud, bool setup, bool sessionRunning);
    // Ends the thread, also while it waits in a read, within half a second.
    ~GpsReader();
    GpsReader(const GpsReader&) = delete;
    GpsReader& operator=(const GpsReader&) = delete;

    // The sentences that arrived since the last call, oldest first.
    std::deque<StampedSentence> TakeSentences();
    GpsLinkStatus LinkStatus() const;
    // The set-up never disturbs a running session.
    void SetSessionRunning(bool running) { m_sessionRunning = running; }

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    HANDLE OpenPort(GpsLinkStatus::PortState& result);
    void ReadUntilGone(HANDLE port);
    bool Follow(HANDLE port, const LinkStep& step, uint32_t clock);
    bool Write(HANDLE port, const std::string& bytes);
    void Deliver(const LinkStep& step, uint32_t clock);
    void PostStatusIfChanged();

    HWND m_window;
    int m_port;
    HANDLE m_stop;
    HANDLE m_thread = nullptr;
    std::atomic<bool> m_sessionRunning;
    mutable std::mutex m_mutex;
    std::deque<StampedSentence> m_sentences;
    GpsLinkStatus m_status;
    ReceiverLink m_link;           // the reader thread's alone
    bool m_statusSent = false;     // the reader thread's alone
};

}  // namespace lapwatch
