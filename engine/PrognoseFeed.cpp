// The owner's side of the Prognose: the trace's failure shows in the caption,
// and the receiver's state in the window.

#include "engine/RQZStopwatchDlg.h"
#include "gps/GpsTiming.h"

namespace lapwatch {

void CRQZStopwatchDlg::FeedPrognose() {
    m_journal.Watching([this] { m_prognoseFeed.Feed(*m_gps.Timing(), m_trial); });
}

PrognoseView CRQZStopwatchDlg::GetPrognoseView() {
    if (!m_prognoseFeed.Get()) return PrognoseViewOf(std::nullopt, nullptr, 0.0, std::nullopt);
    return m_prognoseFeed.View(m_gps.Timing()->StateAt(ReadTick(), m_gps.Settings().port), m_trial);
}

}  // namespace lapwatch
