#include "ui/FolderClaim.h"

#include <cstdint>
#include <cwchar>
#include <string>

namespace lapwatch {
namespace {

// Windows names a folder regardless of case.
std::wstring WorkingFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetFullPathNameW(L".", MAX_PATH, path, nullptr);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    CharUpperBuffW(path, length);
    return std::wstring(path, length);
}

// FNV-1a: a path is longer than an object's name may be.
uint64_t HashOf(const std::wstring& text) {
    uint64_t hash = 14695981039346656037ULL;
    for (wchar_t c : text) {
        hash ^= static_cast<uint16_t>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// "Local\": one claim per logged-on user's session, as the folder's files are that user's.
std::wstring ClaimName(const std::wstring& folder) {
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\lapwatch-folder-%016llx", static_cast<unsigned long long>(HashOf(folder)));
    return name;
}

struct HolderSearch {
    DWORD process;
    HWND window;
};

// The holder's main window is its only dialog without an owner: its boxes and
// dialogs are owned by it.
BOOL CALLBACK FindHolderWindow(HWND window, LPARAM searchAddress) {
    auto& search = *reinterpret_cast<HolderSearch*>(searchAddress);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[8] = {};
    GetClassNameW(window, className, 8);
    if (process != search.process || std::wcscmp(className, L"#32770") != 0 || GetWindow(window, GW_OWNER))
        return TRUE;
    search.window = window;
    return FALSE;
}

}  // namespace

FolderClaim::FolderClaim() {
    const std::wstring folder = WorkingFolder();
    if (folder.empty()) {
        m_held = true;  // a path too long to read: the copy runs as before
        return;
    }
    m_claim = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD),
                                 ClaimName(folder).c_str());
    const bool claimedBefore = GetLastError() == ERROR_ALREADY_EXISTS;
    // Without the object, nothing tells two copies apart: this one runs.
    m_held = !m_claim || !claimedBefore;
    if (!m_claim) return;
    auto* holder = static_cast<DWORD*>(MapViewOfFile(m_claim, FILE_MAP_WRITE, 0, 0, sizeof(DWORD)));
    if (!holder) return;
    if (m_held)
        *holder = GetCurrentProcessId();
    else
        m_holder = *holder;
    UnmapViewOfFile(holder);
}

FolderClaim::~FolderClaim() {
    if (m_claim) CloseHandle(m_claim);
}

void FolderClaim::ShowHolder() const {
    HolderSearch search{m_holder, nullptr};
    if (m_holder) EnumWindows(FindHolderWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.window) return;
    if (IsIconic(search.window)) ShowWindow(search.window, SW_RESTORE);
    SetForegroundWindow(GetLastActivePopup(search.window));
}

}  // namespace lapwatch
