// The system menu's "Auswertung": the page goes next to the log and is shown
// by the program the system opens web pages with; where none shows it, the
// operator is told where it is.

#include "engine/RQZStopwatchDlg.h"
#include "report/Report.h"
#include "trial/LogFormat.h"

namespace lapwatch {

void CRQZStopwatchDlg::OnReport() {
    if (!IsReportOffered()) return;
    const ReportOutcome outcome = WriteReport(kLogFileName, kReportPageName);
    if (outcome.result != ReportOutcome::Written)
        m_platform.ShowMessage(ReportOutcomeText(outcome, kLogFileName, kReportPageName), "Fehler",
                               kMbIconInformation);
    else if (!m_platform.ShellOpen(kReportPageName))
        OnShellOpenFailed(kReportPageName);
}

// The log's viewer failing needs no word: the operator sees nothing open.
void CRQZStopwatchDlg::OnShellOpenFailed(const std::string& name) {
    if (name != kReportPageName) return;
    m_platform.ShowMessage(ReportNotShownText(m_platform.FullPath(kReportPageName)), kReportMenuText,
                           kMbIconInformation);
}

}  // namespace lapwatch
