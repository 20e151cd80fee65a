#include "GpsFeeder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Wait.h"
#include "WorkFolder.h"

namespace lapwatch::uitest {

namespace {

constexpr wchar_t kReportFile[] = L"feeder-report.txt";
constexpr wchar_t kControlFile[] = L"feeder-control.txt";
constexpr double kFeederLinksPort = 30000;  // Python starting on a busy machine

// "<monotonic seconds> <event> [<drive seconds> [<sentence>]]"
struct ReportLine {
    std::string event;
    double driveSeconds = -1;
};

ReportLine Parse(const std::string& line) {
    std::istringstream fields(line);
    double monotonic;
    ReportLine parsed;
    fields >> monotonic >> parsed.event >> parsed.driveSeconds;
    return parsed;
}

}  // namespace

GpsFeeder::~GpsFeeder() {
    if (m_started) Stop();
}

std::wstring GpsFeeder::Start(const std::filesystem::path& folder, const std::wstring& driveFile,
                              const std::wstring& options) {
    const wchar_t* feeder = _wgetenv(kFeederVariable);
    if (!feeder || !*feeder) return L"no feeder: " + std::wstring(kFeederVariable) + L" is not set";
    m_folder = folder;
    std::wstring commandLine = L"gps-feeder.py " + driveFile + L" --port com7 --report " + kReportFile +
                               L" --control " + kControlFile + L" " + options;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // A Linux process gives no handle to wait on: the report says how it goes.
    if (!CreateProcessW(feeder, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &info))
        return L"CreateProcessW of " + std::wstring(feeder) + L" failed with error " + std::to_wstring(GetLastError());
    if (info.hProcess) CloseHandle(info.hProcess);
    if (info.hThread) CloseHandle(info.hThread);
    m_started = true;
    if (!WaitForEvent("linked", kFeederLinksPort)) return L"the feeder did not link COM7 (see " + std::wstring(kReportFile) + L")";
    return L"";
}

double GpsFeeder::DriveSecondsSent() const {
    std::istringstream lines(Report());
    double last = -1;
    for (std::string line; std::getline(lines, line);) {
        const ReportLine parsed = Parse(line);
        if (parsed.event == "sent") last = parsed.driveSeconds;
    }
    return last;
}

bool GpsFeeder::WaitForDriveSeconds(double seconds, double timeoutMs) const {
    return WaitUntil([&] { return DriveSecondsSent() >= seconds; }, timeoutMs);
}

bool GpsFeeder::WaitForEvent(const char* event, double timeoutMs) const {
    return WaitUntil([&] { return CountEvents(event) > 0; }, timeoutMs);
}

int GpsFeeder::CountEvents(const char* event) const {
    std::istringstream lines(Report());
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += Parse(line).event == event;
    return count;
}

std::string GpsFeeder::LastDetail(const char* event) const {
    std::istringstream lines(Report());
    std::string detail;
    for (std::string line; std::getline(lines, line);) {
        const ReportLine parsed = Parse(line);
        if (parsed.event != event) continue;
        const size_t at = line.find(' ', line.find(' ') + 1);
        detail = at == std::string::npos ? "" : line.substr(at + 1);
    }
    return detail;
}

int GpsFeeder::CountEvents(const char* event, const std::string& detail) const {
    std::istringstream lines(Report());
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string monotonic, name, rest;
        fields >> monotonic >> name >> rest;
        count += name == event && rest == detail;
    }
    return count;
}

void GpsFeeder::Command(const char* command) const {
    std::ofstream control(m_folder / kControlFile, std::ios::app);
    control << command << "\n";
}

std::string GpsFeeder::Report() const { return ReadBytes(m_folder / kReportFile); }

}  // namespace lapwatch::uitest
