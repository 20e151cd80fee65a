#include "ui/WindowPlatform.h"

#include <commctrl.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <ctime>
#include <memory>

#include "base/Cp1252.h"
#include "base/Durations.h"
#include "settings/Settings.h"

namespace lapwatch {
namespace {

constexpr UINT_PTR kClockTimerId = 1;

std::wstring Wide(const char* text) { return Cp1252ToWide(text); }

// In the working folder, whatever the system's own folders are.
const std::wstring kProfilePath = L".\\" + Wide(kSettingsFileName);

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

void WindowControls::SetItemText(int id, const std::string& text) { m_dialog.SetItemText(id, Cp1252ToWide(text)); }

void WindowControls::SetCheck(int id, int state) { m_dialog.SetItemCheckState(id, state); }

void WindowControls::EnableItem(int id, bool enable) { m_dialog.EnableItem(id, enable); }

void WindowControls::ShowItem(int id, bool show) { m_dialog.ShowItem(id, show); }

void WindowControls::FocusItem(int id) { m_dialog.FocusItem(id); }

void WindowControls::SetSpinPos(int id, int pos) { m_dialog.SendItemMessage(id, UDM_SETPOS, 0, MAKELPARAM(pos, 0)); }

void WindowControls::SetProgressPos(int id, int pos) {
    m_dialog.SendItemMessage(id, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
}

int WindowControls::CheckState(int id) const { return m_dialog.ItemCheckState(id); }

int32_t WindowControls::SpinReading(int id) const {
    return static_cast<int32_t>(m_dialog.SendItemMessage(id, UDM_GETPOS, 0, 0));
}

int WindowPlatform::TakeOptionClick(Option option) {
    const int state = m_controls.CheckState(ControlOf(option, m_layout));
    m_view.NoteCheck(option, state);
    return state;
}

// Owned by the main window, whose timer keeps firing in the box's own loop.
// Building the box takes tens of milliseconds under Wine, and only its loop
// would answer what other programs sent meanwhile: a read-out asked for
// during the command that raises the box (the completing press's last
// segment) is answered first. The box's loop answers such messages anyway;
// this only does it before the box is built rather than after.
int WindowPlatform::ShowMessage(const std::string& text, const std::string& caption, unsigned style) {
    MSG sent;
    PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    return MessageBoxW(m_dialog.Handle(), Cp1252ToWide(text).c_str(), Cp1252ToWide(caption).c_str(), style);
}

// The caption carries the warning: it is always in sight, and writing it
// neither takes the focus nor eats a key press meant for take-time.
void WindowPlatform::ShowWindowWarning(const std::string& text) {
    if (m_caption.empty()) m_caption = WindowText(m_dialog.Handle());
    const std::wstring caption = text.empty() ? m_caption : m_caption + L" \x2013 " + Cp1252ToWide(text);
    SetWindowTextW(m_dialog.Handle(), caption.c_str());
}

uint32_t WindowPlatform::ReadClock() { return timeGetTime(); }

void WindowPlatform::StartTimer() { SetTimer(m_dialog.Handle(), kClockTimerId, kTickPeriodMs, nullptr); }

void WindowPlatform::StopTimer() { KillTimer(m_dialog.Handle(), kClockTimerId); }

bool WindowPlatform::LocalNow(LocalDateTime& now) {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    if (seconds == static_cast<std::time_t>(-1) || localtime_s(&local, &seconds) != 0) return false;
    now.day = local.tm_mday;
    now.month = local.tm_mon + 1;
    now.year = local.tm_year + 1900;
    now.hour = local.tm_hour;
    now.minute = local.tm_min;
    return true;
}

// The precise call exists from Windows 8 on; Windows 7 has the coarser one,
// which is fine for measuring a downtime.
int64_t WindowPlatform::ReadUtcMs() {
    using ReadSystemTime = void(WINAPI*)(LPFILETIME);
    static const ReadSystemTime read = [] {
        const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        const FARPROC precise = kernel ? GetProcAddress(kernel, "GetSystemTimePreciseAsFileTime") : nullptr;
        return precise ? reinterpret_cast<ReadSystemTime>(reinterpret_cast<void (*)()>(precise))
                       : &GetSystemTimeAsFileTime;
    }();
    FILETIME now;
    read(&now);
    constexpr int64_t kFileTimeAt1970 = 116444736000000000;  // in 100 ns steps since 1601
    const int64_t ticks = (static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return (ticks - kFileTimeAt1970) / 10000;
}

// A cue that cannot be played stays silent: the system's default sound in its
// place would be taken for a cue it is not. Starting a cue costs the window's
// thread up to milliseconds (under Wine without a sound driver it sets the
// audio up afresh for every cue), so it is started on a thread of its own; a
// cue still playing is cut off by the next, as the cues come.
void WindowPlatform::PlaySoundAsync(const char* fileName) {
    m_soundCues.Post([file = Wide(fileName)] { sndPlaySoundW(file.c_str(), SND_ASYNC | SND_NODEFAULT); });
}

bool WindowPlatform::WriteProfile(const char* section, const char* key, const std::string& value) {
    return WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Cp1252ToWide(value).c_str(),
                                      kProfilePath.c_str()) != FALSE;
}

bool WindowPlatform::FileExists(const char* name) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Wide(name).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

namespace {

// A program that ends with a failure this soon did not show the file (Wine's
// stand-in browser without a browser behind it does so); one still running,
// or ended well, did.
constexpr DWORD kShellProgramVerdictMs = 2000;

// The started program, watched on a thread of its own: the window's thread
// never waits for it, the clock and the keys go on meanwhile.
struct ShellProgramWatch {
    HWND window;
    HANDLE process;
    std::string name;
    ~ShellProgramWatch() { CloseHandle(process); }
};

DWORD WINAPI WatchShellProgram(void* parameter) {
    const std::unique_ptr<ShellProgramWatch> watch(static_cast<ShellProgramWatch*>(parameter));
    DWORD exitCode = 0;
    const bool failed = WaitForSingleObject(watch->process, kShellProgramVerdictMs) == WAIT_OBJECT_0 &&
                        GetExitCodeProcess(watch->process, &exitCode) && exitCode != 0;
    if (!failed) return 0;
    auto name = std::make_unique<std::string>(std::move(watch->name));
    if (PostMessageW(watch->window, kShellProgramFailedMessage, 0, reinterpret_cast<LPARAM>(name.get())))
        name.release();
    return 0;
}

// Without a thread to watch it, the program counts as having shown the file.
void StartWatch(HWND window, HANDLE process, const char* name) {
    std::unique_ptr<ShellProgramWatch> watch(new ShellProgramWatch{window, process, name});
    const HANDLE thread = CreateThread(nullptr, 0, &WatchShellProgram, watch.get(), 0, nullptr);
    if (!thread) return;
    watch.release();
    CloseHandle(thread);
}

}  // namespace

bool WindowPlatform::ShellOpen(const char* name) {
    const std::wstring file = Wide(name);
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    execute.lpFile = file.c_str();
    execute.nShow = SW_SHOW;
    if (!ShellExecuteExW(&execute)) return false;
    if (execute.hProcess) StartWatch(m_dialog.Handle(), execute.hProcess, name);
    return true;
}

std::string WindowPlatform::FullPath(const char* name) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetFullPathNameW(Wide(name).c_str(), MAX_PATH, path, nullptr);
    return length > 0 && length < MAX_PATH ? WideToCp1252(path) : std::string(name);
}

// The writer thread's handle on a file whose flush is still queued would make
// the system refuse to remove or rename it.
bool WindowPlatform::RemoveFile(const char* name) {
    m_diskFlusher.WaitUntilIdle();
    return DeleteFileW(Wide(name).c_str()) != FALSE;
}

bool WindowPlatform::RenameFile(const char* from, const char* to) {
    m_diskFlusher.WaitUntilIdle();
    return MoveFileW(Wide(from).c_str(), Wide(to).c_str()) != FALSE;
}

std::FILE* WindowPlatform::OpenFile(const char* name, const char* mode) {
    std::FILE* file = _wfopen(Wide(name).c_str(), Wide(mode).c_str());
    if (file) m_fileNames[file] = name;
    return file;
}

// fflush only hands the bytes to the system, which may hold them in its cache
// for seconds; the disk's flush follows on the flusher's thread.
bool WindowPlatform::WriteFile(std::FILE* file, const std::string& bytes, bool throughToDisk) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0 &&
           (!throughToDisk || m_diskFlusher.Queue(file, m_fileNames[file]));
}

bool WindowPlatform::CloseFile(std::FILE* file) {
    m_fileNames.erase(file);
    return std::fclose(file) == 0;
}

}  // namespace lapwatch
