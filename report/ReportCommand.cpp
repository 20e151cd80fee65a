// The system menu's "Auswertung": the page goes next to the log and is shown
// by the program the system opens web pages with.

#include "engine/RQZStopwatchDlg.h"
#include "log/SessionLog.h"
#include "report/Report.h"

namespace lapwatch {

void CRQZStopwatchDlg::OnReport() {
    if (!IsReportOffered()) return;
    const ReportOutcome outcome = WriteReport(kLogFileName, kReportPageName);
    if (outcome.result == ReportOutcome::Written)
        m_platform.ShellOpen(kReportPageName);
    else
        m_platform.ShowMessage(ReportOutcomeText(outcome, kLogFileName, kReportPageName), "Fehler",
                               kMbIconInformation);
}

}  // namespace lapwatch
