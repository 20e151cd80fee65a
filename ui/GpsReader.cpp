#include "ui/GpsReader.h"

#include <mmsystem.h>

#include <string_view>

#include "gps/Nmea.h"

namespace lapwatch {
namespace {

constexpr DWORD kRetryMs = 3000;
// Wine and Windows return each sentence on its own with this, 0 to 3 ms after
// it was written; the "return at once" settings either wait for 511 bytes
// under Wine or spin.
constexpr DWORD kReadIntervalTimeoutMs = 10;
constexpr DWORD kReadChunk = 512;

// Closes the handle when the reading of a port ends, however it ends.
struct PortHandle {
    HANDLE handle;
    ~PortHandle() { CloseHandle(handle); }
};

}  // namespace

GpsReader::GpsReader(HWND window, int port, int baud)
    : m_window(window), m_port(port), m_baud(baud), m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (m_stop) m_thread = CreateThread(nullptr, 0, &GpsReader::ThreadMain, this, 0, nullptr);
}

GpsReader::~GpsReader() {
    if (m_thread) {
        SetEvent(m_stop);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
    if (m_stop) CloseHandle(m_stop);
}

std::deque<StampedSentence> GpsReader::TakeSentences() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::deque<StampedSentence> sentences;
    sentences.swap(m_sentences);
    return sentences;
}

bool GpsReader::PortPresent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_portPresent;
}

DWORD WINAPI GpsReader::ThreadMain(void* self) {
    static_cast<GpsReader*>(self)->Run();
    return 0;
}

void GpsReader::Run() {
    do {
        const HANDLE port = OpenPort();
        SetPortPresent(port != INVALID_HANDLE_VALUE);
        if (port == INVALID_HANDLE_VALUE) continue;
        PortHandle closer{port};
        ReadUntilGone(port);
        SetPortPresent(false);
    } while (WaitForSingleObject(m_stop, kRetryMs) == WAIT_TIMEOUT);
}

// The window hears of the port after the first try and at every change.
void GpsReader::SetPortPresent(bool present) {
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = present != m_portPresent;
        m_portPresent = present;
    }
    if (changed || !m_portStateSent) PostMessageW(m_window, kGpsSentencesMessage, 0, 0);
    m_portStateSent = true;
}

// \\.\COMn, 8N1 at the baud rate, reads that return what has come.
HANDLE GpsReader::OpenPort() {
    const std::wstring name = L"\\\\.\\COM" + std::to_wstring(m_port);
    const HANDLE port =
        CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) return port;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = kReadIntervalTimeoutMs;
    if (GetCommState(port, &dcb)) {
        dcb.BaudRate = static_cast<DWORD>(m_baud);
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        SetCommState(port, &dcb);
    }
    SetCommTimeouts(port, &timeouts);
    return port;
}

// Overlapped reads: a synchronous one never returns once the receiver is
// unplugged, and the stop event could not wake it.
void GpsReader::ReadUntilGone(HANDLE port) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!overlapped.hEvent) return;
    PortHandle eventCloser{overlapped.hEvent};
    char buffer[kReadChunk];
    for (;;) {
        ResetEvent(overlapped.hEvent);
        DWORD count = 0;
        if (!ReadFile(port, buffer, sizeof buffer, nullptr, &overlapped) && GetLastError() != ERROR_IO_PENDING)
            return;
        const HANDLE waits[2] = {overlapped.hEvent, m_stop};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
            CancelIo(port);
            GetOverlappedResult(port, &overlapped, &count, TRUE);
            return;
        }
        if (!GetOverlappedResult(port, &overlapped, &count, FALSE)) return;
        Deliver(buffer, count, timeGetTime());
    }
}

void GpsReader::Deliver(const char* bytes, DWORD count, uint32_t clock) {
    std::string_view rest(bytes, count);
    std::deque<StampedSentence> complete;
    std::string sentence;
    while (m_splitter.Next(rest, sentence)) complete.push_back({sentence, clock});
    if (complete.empty()) return;
    bool wasEmpty;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasEmpty = m_sentences.empty();
        for (StampedSentence& stamped : complete) m_sentences.push_back(std::move(stamped));
    }
    if (wasEmpty) PostMessageW(m_window, kGpsSentencesMessage, 0, 0);
}

}  // namespace lapwatch
