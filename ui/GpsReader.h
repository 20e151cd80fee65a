#pragma once
// Reads the GPS receiver's port on a thread of its own, cuts its bytes into
// sentences and stamps each with the stopwatch's clock at its arrival; the
// window's thread collects them when the reader posts it a message. A port
// that is missing, taken or unplugged is tried again every few seconds, since
// receivers come back after a USB reset.

#include <windows.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "gps/Nmea.h"

namespace lapwatch {

// Posted to the window when sentences wait or the port's state has changed;
// wParam and lParam are unused.
constexpr UINT kGpsSentencesMessage = WM_APP + 1;

struct StampedSentence {
    std::string text;
    uint32_t arrivalClock;  // timeGetTime() at arrival
};

class GpsReader {
public:
    GpsReader(HWND window, int port, int baud);
    // Ends the thread, also while it waits in a read, within half a second.
    ~GpsReader();
    GpsReader(const GpsReader&) = delete;
    GpsReader& operator=(const GpsReader&) = delete;

    // The sentences that arrived since the last call, oldest first.
    std::deque<StampedSentence> TakeSentences();
    // False while the port cannot be opened or has gone away.
    bool PortPresent() const;

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    HANDLE OpenPort();
    void ReadUntilGone(HANDLE port);
    void Deliver(const char* bytes, DWORD count, uint32_t clock);
    void SetPortPresent(bool present);

    HWND m_window;
    int m_port;
    int m_baud;
    HANDLE m_stop;
    HANDLE m_thread = nullptr;
    mutable std::mutex m_mutex;
    std::deque<StampedSentence> m_sentences;
    bool m_portPresent = false;
    NmeaSplitter m_splitter;       // the reader thread's alone
    bool m_portStateSent = false;  // the reader thread's alone
};

}  // namespace lapwatch
