// The log file's two buttons: show it in the program associated with text
// files, and delete it after a confirmation.

#include "engine/RQZStopwatchDlg.h"
#include "log/SessionLog.h"

namespace lapwatch {

void CRQZStopwatchDlg::OnBnClickedLogOpen() {
    if (m_platform.FileExists(kLogFileName)) {
        m_platform.ShellOpen(kLogFileName);
        return;
    }
    m_platform.ShowMessage(
        "Logdatei nicht gefunden. Stellen Sie sicher, dass wenigstens ein Lauf gestoppt wurde.", "Fehler",
        kMbIconInformation);
}

void CRQZStopwatchDlg::OnBnClickedLogDelete() {
    if (!m_platform.FileExists(kLogFileName)) {
        m_platform.ShowMessage("Logdatei nicht gefunden. Nichts zu tun.", "Fehler", kMbIconInformation);
        return;
    }
    if (!Confirm("Logdatei wirklich l\xF6schen?", "L\xF6schen best\xE4tigen")) return;
    // A deletion can report success and leave the file (a read-only drive).
    if (m_platform.RemoveFile(kLogFileName) && !m_platform.FileExists(kLogFileName))
        m_platform.ShowMessage("Logdatei gel\xF6scht", "Information", kMbIconInformation);
    else
        m_platform.ShowMessage(
            "Die Logdatei konnte nicht gel\xF6scht werden. Sie ist schreibgesch\xFCtzt oder von einem "
            "anderen Programm ge\xF6" "ffnet.",
            "Fehler", kMbIconError);
}

}  // namespace lapwatch
