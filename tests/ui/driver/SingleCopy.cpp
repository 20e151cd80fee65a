/*
 * Checks that a working folder admits one running copy of the program. The first copy is started
 * with a session running, the folder's files are read into memory, and a window of the driver is
 * put in front; only then does the second copy start. Afterwards the files are read again and
 * compared, and the first copy's window must have come to the front. A further copy in a folder of
 * its own must run beside the first, which is killed at the end.
 */
#include "SingleCopy.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "Text.h"
#include "Wait.h"
#include "Window.h"

namespace lapwatch::uitest {

namespace {

namespace fs = std::filesystem;

using FolderContents = std::map<std::wstring, std::string>;  // bytes by file name

FolderContents ContentsOf(const std::wstring& folder) {
    FolderContents contents;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Binary mode and the stream buffer iterators keep each byte, line ends included. With the
        // file name as key, a file added, removed or altered makes two maps unequal.
        contents[entry.path().filename().wstring()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return contents;
}

std::wstring Names(const FolderContents& contents) {
    std::wstring names;
    for (const auto& [name, bytes] : contents) names += name + L" (" + std::to_wstring(bytes.size()) + L" bytes) ";
    return names;
}

// The driver's own window, in front, so that the first copy's window can only
// get there by the second copy's doing.
class ForegroundStandIn {
public:
    ForegroundStandIn()
        : m_window(CreateWindowExW(0, L"Static", L"driver", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                                   nullptr, nullptr)) {
        // Being visible does not make the window the foreground one, and Windows may refuse this
        // request, so the caller checks InFront before it relies on it.
        SetForegroundWindow(m_window);
    }
    ~ForegroundStandIn() { DestroyWindow(m_window); }
    // The destructor destroys the window, so a copy would destroy the same handle twice.
    ForegroundStandIn(const ForegroundStandIn&) = delete;
    ForegroundStandIn& operator=(const ForegroundStandIn&) = delete;
    bool InFront() const { return GetForegroundWindow() == m_window; }

private:
    HWND m_window;
};

// A session runs, so that the folder holds the journal besides the settings and the log.
bool StartSession(TestRun& run) {
    ClickButton(run.window, kIdStart);
    return run.report.Check(
        // The press writes the journal first and the log's header after it.
        WaitUntil([&] { return fs::exists(fs::path(run.folder) / L"stopwatch.session") &&
                               fs::exists(fs::path(run.folder) / L"RQZ_Logfile.txt"); },
                  timeout::kVisibleEffect),
        L"a session runs in the first copy: stopwatch.session and RQZ_Logfile.txt are there");
}

// Ends by itself; a window or a box of its own would show up while it runs.
void CheckSecondCopyEnds(TestRun& run, const std::wstring& exe) {
    Program second;
    const std::wstring error = second.Start(exe, run.folder);
    if (!run.report.Check(error.empty(), L"a second copy starts in the same folder", error)) return;
    bool showedWindow = false;
    const bool ended = WaitUntil(
        [&] {
            // Once set, the flag stays set, so a window seen in one poll counts even if it is gone
            // by the next.
            showedWindow = showedWindow || FindDialogWhere(second.ProcessId(), [](HWND) { return true; });
            return !second.Running();
        },
        timeout::kProcessEnds);
    run.report.Check(ended, L"the second copy ends by itself");
    run.report.Check(!showedWindow, L"the second copy shows no window and no box");
}

void CheckCopyInOtherFolderRuns(TestRun& run, const std::wstring& exe) {
    // The first copy's folder serves as the source of the sound files, since PrepareWorkFolder
    // copies the .wav files from the folder it is given.
    TestRun other(run.report, run.build, run.scenario, run.folder + L"-other");
    if (!PrepareWorkFolder(other, run.folder) || !StartProgram(other, exe)) return;
    run.report.Check(run.program.Running(), L"the first copy runs on beside the copy in another folder");
    CloseProgram(other);
}

}  // namespace

void CheckOneCopyPerFolder(TestRun& run, const std::wstring& exe) {
    if (!StartProgram(run, exe) || !StartSession(run)) return;
    const FolderContents before = ContentsOf(run.folder);
    // Lives to the end of the function: destroyed earlier, it would let Windows activate another
    // window, and the foreground check below would prove nothing.
    const ForegroundStandIn standIn;
    run.report.Check(standIn.InFront(), L"the driver's window is in front before the second copy starts");
    CheckSecondCopyEnds(run, exe);
    const FolderContents after = ContentsOf(run.folder);
    run.report.Check(after == before, L"the folder's files are byte for byte as before the second copy",
                     L"before: " + Names(before) + L"after: " + Names(after));
    run.report.Check(
        WaitUntil([&] { return GetForegroundWindow() == run.window; }, timeout::kVisibleEffect),
        L"the first copy's window is in front");
    run.report.Check(OtherDialogOf(run) == nullptr && IsWindowVisible(run.window),
                     L"the first copy shows its main window and nothing else");
    CheckCopyInOtherFolderRuns(run, exe);
    // Killed rather than closed, so the question asked on closing during a session need not be
    // answered.
    run.report.Check(run.program.Kill(timeout::kProcessEnds), L"the first copy is ended");
}

}  // namespace lapwatch::uitest
