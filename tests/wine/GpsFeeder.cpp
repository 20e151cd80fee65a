/*
 * Runs the feeder script as a process beside the test and talks to it through two text files in
 * the work folder: commands are appended to one, events are read from the other. Start has to come
 * first, since it sets the folder that both paths are built on. Each query reads the report anew,
 * so a wait is just a query repeated until its answer fits or the time is up.
 */
#include "GpsFeeder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "Wait.h"
#include "WorkFolder.h"

namespace lapwatch::uitest {

namespace {

constexpr wchar_t kReportFile[] = L"feeder-report.txt";
constexpr wchar_t kControlFile[] = L"feeder-control.txt";
constexpr double kFeederLinksPort = 30000;  // Python starting on a busy machine

// What follows the event's name on each of its lines:
// "<monotonic seconds> <event> [<detail>]".
std::vector<std::string> DetailsOf(const std::string& report, const char* event) {
    std::istringstream lines(report);
    std::vector<std::string> details;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string monotonic, name;
        fields >> monotonic >> name;
        // A blank line leaves the name empty and is passed over here as well.
        if (name != event) continue;
        std::string detail;
        // An event without a detail still adds an empty string, so that CountEvents counts its
        // line.
        std::getline(fields >> std::ws, detail);
        details.push_back(detail);
    }
    return details;
}

// The first word of a detail: the drive's seconds of "sent", the file of "opened".
std::string FirstWord(const std::string& detail) { return detail.substr(0, detail.find(' ')); }

}  // namespace

GpsFeeder::~GpsFeeder() {
    if (m_started) Stop();
}

std::wstring GpsFeeder::Start(const std::filesystem::path& folder, const std::wstring& driveFile,
                              const std::wstring& options) {
    const wchar_t* feeder = _wgetenv(kFeederVariable);
    if (!feeder || !*feeder) return L"no feeder: " + std::wstring(kFeederVariable) + L" is not set";
    m_folder = folder;
    // The first word only fills the place of the program's name; what runs is the path in feeder.
    // The file names can be bare because the process gets the folder as its working directory.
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
    // Set before the wait, so that the destructor also stops a feeder that was started but never
    // linked its port.
    m_started = true;
    if (!WaitForEvent("linked", kFeederLinksPort)) return L"the feeder did not link COM7 (see " + std::wstring(kReportFile) + L")";
    return L"";
}

double GpsFeeder::DriveSecondsSent() const {
    const std::vector<std::string> sent = DetailsOf(Report(), "sent");
    // A detail that begins "3.20 " gives 3.2. The -1 lies below any real drive time, so that a
    // wait for second 0 still waits for the first sentence.
    return sent.empty() ? -1 : std::atof(FirstWord(sent.back()).c_str());
}

bool GpsFeeder::WaitForDriveSeconds(double seconds, double timeoutMs) const {
    return WaitUntil([&] { return DriveSecondsSent() >= seconds; }, timeoutMs);
}

bool GpsFeeder::WaitForEvent(const char* event, double timeoutMs) const {
    return WaitUntil([&] { return CountEvents(event) > 0; }, timeoutMs);
}

int GpsFeeder::CountEvents(const char* event) const { return static_cast<int>(DetailsOf(Report(), event).size()); }

std::string GpsFeeder::LastDetail(const char* event) const {
    const std::vector<std::string> details = DetailsOf(Report(), event);
    return details.empty() ? "" : details.back();
}

int GpsFeeder::CountEvents(const char* event, const std::string& detail) const {
    const std::vector<std::string> details = DetailsOf(Report(), event);
    // Compares the first word alone: text after the file name does not matter, and a detail that
    // itself contains a blank matches no line.
    return static_cast<int>(
        std::count_if(details.begin(), details.end(), [&](const std::string& each) { return FirstWord(each) == detail; }));
}

void GpsFeeder::Command(const char* command) const {
    // Appending keeps the earlier commands in the file; the stream closes at the end of the
    // function, which writes the line out.
    std::ofstream control(m_folder / kControlFile, std::ios::app);
    control << command << "\n";
}

std::string GpsFeeder::Report() const { return ReadBytes(m_folder / kReportFile); }

}  // namespace lapwatch::uitest
