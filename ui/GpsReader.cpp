#include "ui/GpsReader.h"

#include <mmsystem.h>

#include <string_view>

namespace lapwatch {
namespace {

constexpr DWORD kRetryMs = 3000;
// The link judges silence and tries baud rates on the clock, also while no byte comes.
constexpr DWORD kLinkCalledEveryMs = 250;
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

int64_t NowMs() { return static_cast<int64_t>(GetTickCount64()); }

// 8N1 at the baud rate.
bool SetBaud(HANDLE port, int baud) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb)) return false;
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    return SetCommState(port, &dcb) != FALSE;
}

}  // namespace

GpsReader::GpsReader(HWND window, int port, int baud, bool setup, bool sessionRunning)
    : m_window(window),
      m_port(port),
      m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_sessionRunning(sessionRunning),
      m_link(baud, setup) {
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

GpsLinkStatus GpsReader::LinkStatus() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

DWORD WINAPI GpsReader::ThreadMain(void* self) {
    static_cast<GpsReader*>(self)->Run();
    return 0;
}

void GpsReader::Run() {
    do {
        GpsLinkStatus::PortState result;
        const HANDLE port = OpenPort(result);
        LinkStep step;
        m_link.Opened(result, NowMs(), m_sessionRunning, step);
        if (port == INVALID_HANDLE_VALUE) {
            PostStatusIfChanged();
            continue;
        }
        PortHandle closer{port};
        if (Follow(port, step, timeGetTime())) ReadUntilGone(port);
        m_link.Closed();
        PostStatusIfChanged();
    } while (WaitForSingleObject(m_stop, kRetryMs) == WAIT_TIMEOUT);
}

// \\.\COMn at the link's rate, reads that return what has come; written to by the set-up.
HANDLE GpsReader::OpenPort(GpsLinkStatus::PortState& result) {
    const std::wstring name = L"\\\\.\\COM" + std::to_wstring(m_port);
    const HANDLE port = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        result = GetLastError() == ERROR_ACCESS_DENIED ? GpsLinkStatus::Taken : GpsLinkStatus::Missing;
        return port;
    }
    result = GpsLinkStatus::Open;
    SetBaud(port, m_link.Baud());
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = kReadIntervalTimeoutMs;
    SetCommTimeouts(port, &timeouts);
    return port;
}

// Overlapped reads: a synchronous one never returns once the receiver is
// unplugged, and the stop event could not wake it. A read still waiting for
// its first byte is left waiting while the link is called on the clock.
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
        DWORD waited;
        while ((waited = WaitForMultipleObjects(2, waits, FALSE, kLinkCalledEveryMs)) == WAIT_TIMEOUT) {
            LinkStep step;
            m_link.Read({}, NowMs(), step);
            if (!Follow(port, step, timeGetTime())) {
                waited = WAIT_FAILED;
                break;
            }
        }
        if (waited != WAIT_OBJECT_0) {
            CancelIo(port);
            GetOverlappedResult(port, &overlapped, &count, TRUE);
            return;
        }
        if (!GetOverlappedResult(port, &overlapped, &count, FALSE)) return;
        const uint32_t clock = timeGetTime();
        LinkStep step;
        m_link.Read(std::string_view(buffer, count), NowMs(), step);
        if (!Follow(port, step, clock)) return;
    }
}

// The sentences go to the window, then the set-up's bytes to the receiver,
// then the port changes its rate. False when the port has gone.
bool GpsReader::Follow(HANDLE port, const LinkStep& step, uint32_t clock) {
    Deliver(step, clock);
    if (!step.write.empty() && !Write(port, step.write)) return false;
    if (step.baud != 0 && !SetBaud(port, step.baud)) return false;
    PostStatusIfChanged();
    return true;
}

bool GpsReader::Write(HANDLE port, const std::string& bytes) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!overlapped.hEvent) return false;
    PortHandle eventCloser{overlapped.hEvent};
    DWORD written = 0;
    if (!WriteFile(port, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &overlapped) &&
        GetLastError() != ERROR_IO_PENDING)
        return false;
    return GetOverlappedResult(port, &overlapped, &written, TRUE) != FALSE;
}

void GpsReader::Deliver(const LinkStep& step, uint32_t clock) {
    if (step.sentences.empty()) return;
    bool wasEmpty;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasEmpty = m_sentences.empty();
        for (const std::string& sentence : step.sentences) m_sentences.push_back({sentence, clock});
    }
    if (wasEmpty) PostMessageW(m_window, kGpsSentencesMessage, 0, 0);
}

// The window hears of the link after the first opening and at every change.
void GpsReader::PostStatusIfChanged() {
    const GpsLinkStatus status = m_link.Status();
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = status != m_status;
        m_status = status;
    }
    if (changed || !m_statusSent) PostMessageW(m_window, kGpsSentencesMessage, 0, 0);
    m_statusSent = true;
}

}  // namespace lapwatch
