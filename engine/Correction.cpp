// Takes back the last take-time: the segment closed last runs on from its own
// start, as if the wrong press had never happened.

#include "base/Format.h"
#include "engine/RQZStopwatchDlg.h"
#include "trial/Segments.h"

namespace lapwatch {

void CRQZStopwatchDlg::OnBnClickedCorrection() {
    SettleHeldPress();
    if (!Confirm("Wirklich letzte Runde korrigieren? ACHTUNG: eine Korrektur ist unwiderruflich!",
                 "Rundenkorrektur best\xE4tigen"))
        return;

    const int reopened = m_trial.Reopen();
    if (reopened == 0) return;
    DisplayOf(reopened) = kRunningText;
    DisplayOf(reopened + 1).clear();
    Refresh();
    RecordInJournal(JournalEvent::Correction);
}

}  // namespace lapwatch
