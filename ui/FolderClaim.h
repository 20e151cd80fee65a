#pragma once
// One copy of the program per working folder: two copies in one folder would
// write into the same journal, log and settings. The first copy claims the
// folder with a named object whose name comes from the folder's full path and
// leaves its process number in it; a copy that finds the folder claimed
// brings the first copy's window to the front and ends, touching nothing.
// The claim goes with the process, also when it crashes.

#include <windows.h>

namespace lapwatch {

class FolderClaim {
public:
    // Claims the current working folder.
    FolderClaim();
    ~FolderClaim();
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

    // False when another copy holds the folder.
    bool Held() const { return m_held; }
    // The window of the copy that holds the folder comes to the front, or the
    // box it shows; nothing happens while that copy has no window yet.
    void ShowHolder() const;

private:
    HANDLE m_claim = nullptr;
    bool m_held = false;
    DWORD m_holder = 0;  // its process number, when another copy holds the folder
};

}  // namespace lapwatch
