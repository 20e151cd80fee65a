// The program's entry: one modal main window; the program ends with it.

#include <windows.h>

#include <commctrl.h>

#include "ui/BuildVariant.h"
#include "ui/MainDialog.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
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
