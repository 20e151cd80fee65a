#pragma once
// The GPS receiver of a window test: gps-feeder.py (next to this file) plays
// an NMEA file on a COM port of the Wine prefix. Wine starts a file that is no
// Windows program as a Linux process, so the feeder runs beside the program
// under test; it is told to begin and to end through its control file and
// followed through its report, both in the test's working folder.

#include <windows.h>

#include <filesystem>
#include <string>

namespace lapwatch::uitest {

// Where the scripts put the feeder's Windows path for the driver.
constexpr wchar_t kFeederVariable[] = L"LAPWATCH_GPS_FEEDER";

class GpsFeeder {
public:
    GpsFeeder() = default;
    GpsFeeder(const GpsFeeder&) = delete;
    GpsFeeder& operator=(const GpsFeeder&) = delete;
    // A feeder still running is told to end.
    ~GpsFeeder();

    // Starts the feeder in the folder, where the drive file lies, with more of
    // its options (--unplug, --garbage) and waits until the port is there; it
    // begins the drive at Begin(). Empty on success, else the reason.
    std::wstring Start(const std::filesystem::path& folder, const std::wstring& driveFile,
                       const std::wstring& options);
    void Begin() { Command("start"); }
    void Stop() { Command("stop"); }

    // The drive's time of the last sentence written; negative before the first.
    double DriveSecondsSent() const;
    bool WaitForDriveSeconds(double seconds, double timeoutMs) const;
    bool WaitForEvent(const char* event, double timeoutMs) const;
    // Lines of the report of that event, for a check's detail.
    int CountEvents(const char* event) const;
    // What follows the event's name on its last line; empty without one.
    std::string LastDetail(const char* event) const;
    // Lines of that event whose detail is this ("opened gpsweg.wav").
    int CountEvents(const char* event, const std::string& detail) const;

private:
    void Command(const char* command) const;
    std::string Report() const;

    std::filesystem::path m_folder;
    bool m_started = false;
};

}  // namespace lapwatch::uitest
