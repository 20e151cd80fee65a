#include "BrowserStandIn.h"

#include <tlhelp32.h>

#include <filesystem>
#include <fstream>

#include "Text.h"
#include "Wait.h"

namespace lapwatch::uitest {

namespace {

constexpr wchar_t kCommandKey[] = L"Software\\Classes\\https\\shell\\open\\command";
constexpr wchar_t kRecorderName[] = L"lapwatch-launch-recorder.exe";

std::filesystem::path RecorderPath() {
    wchar_t driver[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, driver, MAX_PATH);
    return std::filesystem::path(driver).parent_path() / kRecorderName;
}

std::optional<std::wstring> ReadCommand() {
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kCommandKey, nullptr, RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

bool WriteCommand(const std::wstring& command) {
    return RegSetKeyValueW(HKEY_LOCAL_MACHINE, kCommandKey, nullptr, REG_SZ, command.c_str(),
                           static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

bool RecorderRunning() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running;
         more = Process32NextW(snapshot, &entry))
        running = _wcsicmp(entry.szExeFile, kRecorderName) == 0;
    CloseHandle(snapshot);
    return running;
}

}  // namespace

BrowserStandIn::BrowserStandIn(const std::wstring& recordFile)
    : m_recordFile(recordFile), m_previousCommand(ReadCommand()) {
    const std::filesystem::path recorder = RecorderPath();
    m_installed = std::filesystem::exists(recorder) &&
                  WriteCommand(L"\"" + recorder.wstring() + L"\" \"" + recordFile + L"\" \"%1\"");
}

BrowserStandIn::~BrowserStandIn() {
    if (!m_installed) return;
    if (m_previousCommand)
        WriteCommand(*m_previousCommand);
    else
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kCommandKey, nullptr);
}

std::vector<std::wstring> BrowserStandIn::Launches() const {
    std::vector<std::wstring> launches;
    std::ifstream in(std::filesystem::path(m_recordFile), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        launches.push_back(FromUtf8(line));
    }
    return launches;
}

bool BrowserStandIn::WaitUntilAllWritten() const {
    return WaitUntil([] { return !RecorderRunning(); }, timeout::kVisibleEffect);
}

}  // namespace lapwatch::uitest
