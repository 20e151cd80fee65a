/*
 * Registers a recorder program as the shell's open command for one kind of target and undoes this
 * at the end. The constructor builds the command line and writes it through Set, which notes each
 * key's earlier value in m_settings; the destructor works through that list. Recorders run as
 * processes of their own and hand over their results only through the record file, so
 * WaitUntilAllWritten belongs before Launches when the list must be complete.
 */
#include "BrowserStandIn.h"

#include <tlhelp32.h>

#include <filesystem>
#include <fstream>

#include "Text.h"
#include "Wait.h"

namespace lapwatch::uitest {

namespace {

constexpr wchar_t kClasses[] = L"Software\\Classes\\";
constexpr wchar_t kOpenCommand[] = L"\\shell\\open\\command";
// The class a file's extension names, which holds the command that opens it.
struct FileClass {
    const wchar_t* extension;
    const wchar_t* name;
};
constexpr FileClass kHtmlFiles{L".html", L"htmlfile"};
constexpr FileClass kTextFiles{L".txt", L"txtfile"};
// The leading blank makes this an argument of its own behind the quoted "%1".
constexpr wchar_t kStayMs[] = L" 5000";
constexpr wchar_t kRecorderName[] = L"lapwatch-launch-recorder.exe";

std::filesystem::path RecorderPath() {
    wchar_t driver[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, driver, MAX_PATH);
    return std::filesystem::path(driver).parent_path() / kRecorderName;
}

std::optional<std::wstring> ReadValue(const std::wstring& key) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

bool WriteValue(const std::wstring& key, const std::wstring& value) {
    // The size counts bytes and includes the terminating null: "txtfile" gives (7 + 1) * 2 = 16.
    return RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, value.c_str(),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

bool RecorderRunning() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is filled in beforehand.
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running;
         more = Process32NextW(snapshot, &entry))
        running = _wcsicmp(entry.szExeFile, kRecorderName) == 0;
    CloseHandle(snapshot);
    return running;
}

}  // namespace

// The recorder given no file to record in fails at once.
BrowserStandIn::BrowserStandIn(const std::wstring& recordFile, Opens opens, Program program)
    : m_recordFile(recordFile) {
    const std::filesystem::path recorder = RecorderPath();
    const std::wstring registered =
        program == Program::Missing ? (recorder.parent_path() / L"lapwatch-no-browser.exe").wstring() : recorder.wstring();
    // Failing keeps an empty pair of quotes, so the address stays the second argument. Staying
    // with record file C:\r.txt ends in "C:\r.txt" "%1" 5000.
    const std::wstring command = L"\"" + registered + L"\" \"" + (program == Program::Failing ? L"" : recordFile) +
                                 L"\" \"%1\"" + (program == Program::Staying ? kStayMs : L"");
    const FileClass* files = opens == Opens::HtmlFiles ? &kHtmlFiles : opens == Opens::TextFiles ? &kTextFiles : nullptr;
    const std::wstring openedClass = files ? files->name : L"https";
    // The order matters: without a recorder on disk no key is touched, even for Missing, and a
    // failed write stops the rest. For https there is no extension to map, so only the command is
    // written.
    m_installed = std::filesystem::exists(recorder) &&
                  (!files || Set(std::wstring(kClasses) + files->extension, files->name)) &&
                  Set(kClasses + openedClass + kOpenCommand, command);
}

bool BrowserStandIn::Set(const std::wstring& key, const std::wstring& value) {
    // Noted before the write, since afterwards the earlier value would be gone.
    m_settings.push_back({key, ReadValue(key)});
    return WriteValue(key, value);
}

BrowserStandIn::~BrowserStandIn() {
    for (const Setting& setting : m_settings) {
        // No earlier value means the key had no default value to read, so ours is removed instead
        // of being left empty.
        if (setting.previous)
            WriteValue(setting.key, *setting.previous);
        else
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, setting.key.c_str(), nullptr);
    }
}

std::vector<std::wstring> BrowserStandIn::Launches() const {
    std::vector<std::wstring> launches;
    std::ifstream in(std::filesystem::path(m_recordFile), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // Binary mode keeps the carriage return of a CR LF line end, which would otherwise become
        // part of the address.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        launches.push_back(FromUtf8(line));
    }
    return launches;
}

bool BrowserStandIn::WaitUntilAllWritten() const {
    return WaitUntil([] { return !RecorderRunning(); }, timeout::kVisibleEffect);
}

}  // namespace lapwatch::uitest
