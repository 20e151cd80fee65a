// The yardstick for the stopwatch's benchmarks under Wine: the least a dialog
// program can do that keeps a clock read-out current with a 10 ms window timer
// and closes a segment on Space with the time of the last tick, as the
// stopwatch does. It shows the closed segment and appends it to
// "reference-log.txt" in the working folder, one flushed line per segment.

#include <windows.h>

#include <mmsystem.h>

#include <cstdio>
#include <cwchar>

#include "ReferenceIds.h"

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTickPeriodMs = 10;
constexpr UINT kClockResolutionMs = 1;
constexpr wchar_t kLogFileName[] = L"reference-log.txt";

struct Reference {
    HWND dialog = nullptr;
    HWND clock = nullptr;  // handles kept: a lookup per tick is a round trip to the Wine server
    HWND segment = nullptr;
    DWORD lapStart = 0;
    DWORD lastTickLapMs = 0;  // what the last tick measured: the closing segment's time
    int closedSegments = 0;
    bool running = false;
    std::FILE* log = nullptr;
};

void FormatTime(wchar_t* text, size_t size, DWORD ms) {
    std::swprintf(text, size, L"%02lu:%02lu.%02lu", ms / 60000, ms / 1000 % 60, ms / 10 % 100);
}

void OnTick(Reference& ref) {
    ref.lastTickLapMs = timeGetTime() - ref.lapStart;
    wchar_t text[32];
    FormatTime(text, 32, ref.lastTickLapMs);
    SetWindowTextW(ref.clock, text);
}

void RecordClosedSegment(Reference& ref) {
    wchar_t time[32];
    FormatTime(time, 32, ref.lastTickLapMs);
    wchar_t line[64];
    std::swprintf(line, 64, L"%d %ls", ++ref.closedSegments, time);
    SetWindowTextW(ref.segment, line);
    if (!ref.log) ref.log = _wfopen(kLogFileName, L"ab");
    if (ref.log) {
        std::fprintf(ref.log, "%ls\r\n", line);
        std::fflush(ref.log);
    }
}

// The first press only starts the clock; every later one closes the running
// segment and starts the next at the moment of the press.
void TakeTime(Reference& ref) {
    if (ref.running) RecordClosedSegment(ref);
    SetTimer(ref.dialog, kTimerId, kTickPeriodMs, nullptr);
    ref.lapStart = timeGetTime();
    ref.running = true;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto& ref = *reinterpret_cast<Reference*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        ref.dialog = dialog;
        ref.clock = GetDlgItem(dialog, IDC_REFERENCE_CLOCK);
        ref.segment = GetDlgItem(dialog, IDC_REFERENCE_SEGMENT);
        return TRUE;
    }
    auto* ref = reinterpret_cast<Reference*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!ref) return FALSE;
    switch (message) {
    case WM_TIMER:
        OnTick(*ref);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_REFERENCE_TAKE && HIWORD(wParam) == BN_CLICKED) TakeTime(*ref);
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Space reaches the clock before the focused button, as in the stopwatch's own loop.
bool IsSpaceForUs(const MSG& message, HWND dialog) {
    return message.message == WM_KEYDOWN && message.wParam == VK_SPACE &&
           (message.hwnd == dialog || IsChild(dialog, message.hwnd));
}

void RunMessageLoop(Reference& ref) {
    const HWND dialog = ref.dialog;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsSpaceForUs(message, dialog)) {
            TakeTime(ref);
            continue;
        }
        if (IsDialogMessageW(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
    timeBeginPeriod(kClockResolutionMs);
    Reference ref;
    const HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_REFERENCE), nullptr, DialogProc,
                                           reinterpret_cast<LPARAM>(&ref));
    if (dialog) RunMessageLoop(ref);
    if (ref.log) std::fclose(ref.log);
    timeEndPeriod(kClockResolutionMs);
    return dialog ? 0 : 1;
}
