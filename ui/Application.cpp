// The program's entry: one modal main window, one copy per working folder;
// the program ends with its window.

#include <windows.h>

#include <commctrl.h>

#include "ui/BuildVariant.h"
#include "ui/FolderClaim.h"
#include "ui/MainDialog.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
    // Before anything reads or writes the folder's files.
    const lapwatch::FolderClaim claim;
    if (!claim.Held()) {
        claim.ShowHolder();
        return 0;
    }
    // The up-down, progress and tooltip window classes.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    try {
        lapwatch::MainDialog dialog(instance, lapwatch::kThisBuild);
        dialog.RunModal(nullptr);
    } catch (...) {
        return 1;
    }
    return 0;
}
