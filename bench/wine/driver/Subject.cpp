#include "Subject.h"

#include <filesystem>
#include <fstream>

#include "Clock.h"
#include "ReferenceIds.h"

namespace lapwatch::bench {

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr double kWindowAppearsMs = 60000;  // the first start in a fresh prefix is slow
constexpr double kProgramClosesMs = 10000;
constexpr double kBoxAppearsMs = 10000;
constexpr UINT kAnswerTimeoutMs = 5000;

struct KindTraits {
    const wchar_t* captionStart;
    int clockId;
};

const KindTraits& TraitsOf(Kind kind) {
    static constexpr KindTraits kStopwatch{L"RQZ-Stopwatch v1.4", 1076};
    static constexpr KindTraits kReference{L"lapwatch reference", IDC_REFERENCE_CLOCK};
    return kind == Kind::Stopwatch ? kStopwatch : kReference;
}

std::wstring WindowText(HWND window) {
    wchar_t text[256] = {};
    InternalGetWindowText(window, text, 256);
    return text;
}

struct DialogSearch {
    DWORD processId;
    const wchar_t* captionStart;  // the caption begins with it
    bool wanted;                  // true: find a dialog so captioned; false: one not so captioned
    HWND found;
};

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM searchAddress) {
    auto& search = *reinterpret_cast<DialogSearch*>(searchAddress);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId) return TRUE;
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) != kDialogClass) return TRUE;
    const bool captioned = WindowText(window).rfind(search.captionStart, 0) == 0;
    if (captioned != search.wanted) return TRUE;
    search.found = window;
    return FALSE;
}

HWND FindDialog(DWORD processId, const wchar_t* captionStart, bool wanted) {
    DialogSearch search{processId, captionStart, wanted, nullptr};
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void AnswerDialog(HWND box, int answer) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
}

bool WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

Subject::Subject(const SubjectSpec& spec, std::wstring exe, std::wstring folder, std::wstring soundsFolder)
    : m_spec(spec), m_exe(std::move(exe)), m_folder(std::move(folder)), m_soundsFolder(std::move(soundsFolder)) {}

Subject::~Subject() {
    if (!m_process.hProcess) return;
    Close();
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

bool Subject::PrepareFolder() const {
    std::error_code error;
    fs::remove_all(m_folder, error);
    fs::create_directories(m_folder, error);
    if (error) return false;
    if (!m_spec.settings.empty() && !WriteText(fs::path(m_folder) / L"stopwatch.ini", m_spec.settings)) return false;
    if (m_soundsFolder.empty()) return true;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_soundsFolder, error)) {
        if (entry.path().extension() == L".wav") fs::copy_file(entry.path(), m_folder / entry.path().filename(), error);
    }
    return !error;
}

std::optional<double> Subject::Start() {
    if (m_process.hProcess || !PrepareFolder()) return std::nullopt;
    std::wstring commandLine = L"\"" + m_exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const double before = NowMs();
    if (!CreateProcessW(m_exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, m_folder.c_str(),
                        &startup, &m_process)) {
        m_process = {};
        return std::nullopt;
    }
    return before;
}

HWND Subject::FindOwnDialog(bool mainWindow) const {
    return FindDialog(m_process.dwProcessId, TraitsOf(m_spec.kind).captionStart, mainWindow);
}

std::optional<double> Subject::WaitForMainWindow() {
    const bool shown = PollUntil(NowMs() + kWindowAppearsMs, [&] {
        m_window = FindOwnDialog(true);
        return m_window && IsWindowVisible(m_window);
    });
    if (!shown) return std::nullopt;
    return NowMs();
}

// The stopwatch asks before it ends; any box that shows is answered Yes.
bool Subject::Close() {
    if (!m_process.hProcess) return true;
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0) return true;
    if (m_window) PostMessageW(m_window, WM_CLOSE, 0, 0);
    const bool ended = PollUntil(NowMs() + kProgramClosesMs, [&] {
        if (const HWND box = FindOwnDialog(false)) AnswerDialog(box, IDYES);
        return WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0;
    });
    if (!ended) {
        TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 5000);
    }
    return ended;
}

std::wstring Subject::ClockText() const { return StaticText(TraitsOf(m_spec.kind).clockId); }

double Subject::PressSpace() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(m_process.dwThreadId, &info);
    const HWND target = info.hwndFocus ? info.hwndFocus : m_window;
    const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC)) << 16;
    const double instant = NowMs();
    PostMessageW(target, WM_KEYDOWN, VK_SPACE, scanCode | 1);
    PostMessageW(target, WM_KEYUP, VK_SPACE, scanCode | 1 | (LPARAM{3} << 30));
    return instant;
}

void Subject::ClickButton(int id) const { PostMessageW(GetDlgItem(m_window, id), BM_CLICK, 0, 0); }

std::wstring Subject::StaticText(int id) const { return WindowText(GetDlgItem(m_window, id)); }

std::wstring Subject::EditText(int id) const {
    wchar_t text[256] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(GetDlgItem(m_window, id), WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length))
        return L"";
    return text;
}

bool Subject::AnswerMessageBox(const wchar_t* caption, int answer) const {
    HWND box = nullptr;
    if (!PollUntil(NowMs() + kBoxAppearsMs, [&] {
            box = FindDialog(m_process.dwProcessId, caption, true);
            return box != nullptr;
        }))
        return false;
    AnswerDialog(box, answer);
    return PollUntil(NowMs() + kBoxAppearsMs, [&] { return !IsWindow(box); });
}

}  // namespace lapwatch::bench
