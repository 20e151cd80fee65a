/*
 * Sets the stopwatch up, hands its state to the window and closes it down. Three tables in the
 * order of the Readout and Option enumerations lead to the members and handlers, and the
 * constructor, Refresh and OnOptionSwitched reach them by index. Code changes members or m_view
 * first; the window learns of it when m_view is next passed to ShowView, which Refresh does after
 * gathering the changed read-outs and the options. The caption goes its own way: ShowWarnings puts
 * it together anew from the state of the parts at each call.
 */
#include "engine/RQZStopwatchDlg.h"

#include <iterator>

#include "gps/GpsTiming.h"

#include "base/Format.h"
#include "engine/SegmentMembers.h"
#include "settings/Settings.h"

namespace lapwatch {

namespace {

using D = CRQZStopwatchDlg;

struct ReadoutMember {
    ReadoutText D::*member;
    const char* name;  // the member's own
};

#define READOUT(member) ReadoutMember{&D::member, #member}

// In Readout's order.
constexpr ReadoutMember kReadoutMembers[] = {
    READOUT(m_strIntroLap),     READOUT(m_strSetTime1),       READOUT(m_strConfirm1A),
    READOUT(m_strConfirm2A),    READOUT(m_strConfirm3A),      READOUT(m_strConfirm1B),
    READOUT(m_strConfirm2B),    READOUT(m_strConfirm3B),      READOUT(m_strFuelLaps),
    READOUT(m_strSetTime2),     READOUT(m_strOutLap),         READOUT(m_strPauseLabel),
    READOUT(m_strPenalty1A),    READOUT(m_strPenalty1B),      READOUT(m_strPenalty2A),
    READOUT(m_strPenalty2B),    READOUT(m_strPenalty3A),      READOUT(m_strPenalty3B),
    READOUT(m_strPenaltyTotal), READOUT(m_strDeviationTotal), READOUT(m_strDeviation1A),
    READOUT(m_strDeviation1B),  READOUT(m_strDeviation2A),    READOUT(m_strDeviation2B),
    READOUT(m_strDeviation3A),  READOUT(m_strDeviation3B),    READOUT(m_strAvgSpeedTimed),
    READOUT(m_strTotalTime),    READOUT(m_strKeyLock),        READOUT(m_strClock),
    READOUT(m_strCountdown),    READOUT(m_strSecondsToTarget), READOUT(m_strAvgSpeedRoaming),
};
// Catches a missing or surplus entry but not two swapped ones, which would show each text in the
// other's place.
static_assert(std::size(kReadoutMembers) == kReadoutCount);

#undef READOUT

// In Option's order.
using O = StopwatchOptions;
constexpr int O::*kOptionMembers[] = {&O::m_bLogging, &O::m_bSound, &O::m_bCountdown, &O::m_bKeyLock,
                                      &O::m_bSecondsBar};
static_assert(std::size(kOptionMembers) == kOptionCount);

// In Option's order.
constexpr void (D::*kOptionHandlers[])(int) = {&D::OnBnClickedLogging, &D::OnBnClickedSound,
                                               &D::OnBnClickedCountdown, &D::OnBnClickedKeyLock,
                                               &D::OnBnClickedSecondsBar};
static_assert(std::size(kOptionHandlers) == kOptionCount);

}  // namespace

const char* NameOf(Readout readout) { return kReadoutMembers[IndexOf(readout)].name; }

CRQZStopwatchDlg::CRQZStopwatchDlg(Platform& platform) : m_quietPlatform(platform), m_platform(m_quietPlatform) {
    for (size_t i = 0; i < kReadoutCount; ++i) {
        ReadoutText& text = this->*kReadoutMembers[i].member;
        text.ReportChangesTo(m_bReadoutChanged);
        // The view holds pointers into this object, not copies of the texts, so a copied stopwatch
        // would go on showing the first one's read-outs.
        m_view.readouts[i] = &text;
    }
}

// After a confirmed exit this is the second Close, so the log has to bear the repeat.
CRQZStopwatchDlg::~CRQZStopwatchDlg() { m_log.Close(); }

ReadoutText& CRQZStopwatchDlg::DisplayOf(int segmentNumber) {
    return this->*DisplayMemberOf(segmentNumber);
}

bool CRQZStopwatchDlg::Confirm(const char* text, const char* caption) {
    // No is the preselected button, so an Enter by reflex confirms nothing.
    return m_platform.ShowMessage(text, caption, kMbYesNo | kMbIconQuestion | kMbDefaultButton2) == kIdYes;
}

// Read-outs that did not change are not even compared: a tick refreshes three times.
void CRQZStopwatchDlg::Refresh() {
    if (m_bReadoutChanged) {
        m_bReadoutChanged = false;
        // Entry i sets bit i, so index 2 adds 4. The 33 entries reach index 32, too far for a
        // shift of a 32-bit 1, hence the 64-bit one.
        for (size_t i = 0; i < kReadoutCount; ++i)
            if ((this->*kReadoutMembers[i].member).TakeChange()) m_view.changedReadouts |= uint64_t{1} << i;
    }
    for (size_t i = 0; i < kOptionCount; ++i) {
        const int state = m_options.*kOptionMembers[i];
        // A state outside 0 to 2 is shown as 0, but only in the view: m_options keeps the value it
        // has.
        m_view.options[i] = state >= 0 && state <= 2 ? state : 0;
    }
    m_platform.ShowView(m_view);
    // Bits left standing would report the same read-outs as changed at the next ShowView, even one
    // from ShowControlStates.
    m_view.changedReadouts = 0;
}

void CRQZStopwatchDlg::OnOptionSwitched(Option option, int state) { (this->*kOptionHandlers[IndexOf(option)])(state); }

void CRQZStopwatchDlg::StartUp() {
    Refresh();  // every read-out empty, every check box clear
    LoadSettings();
    InitTrialState();
    EnableCorrectionForSegment();
    m_view.secondsBarPos = 0;
    ApplyCountdownControls();
    // Has to follow InitTrialState, which would put the clock and countdown texts of a resumed
    // session back to their start values.
    ResumeInterruptedSession();
    Refresh();
    if (m_options.m_bLoggingOn) m_log.WarnIfNotWritable();
}

// The trial members hold their initial values from construction; this puts the
// clock on display.
void CRQZStopwatchDlg::InitTrialState() {
    m_strClock = TimeText(0, 0, 0);
    Refresh();
    m_nSecondsToTarget = 0;
    m_log.m_bLogOpen = 0;
    m_strCountdown.clear();
    m_strSecondsToTarget.clear();
    Refresh();
    m_nNextBeep = 10;
    m_nKeyLockMin = 0;
    m_nKeyLockSec = 0;
    m_trial.m_bAveragesInvalid = false;
}

// Changes only the view; during StartUp the closing Refresh passes it on at the latest.
void CRQZStopwatchDlg::EnableCorrectionForSegment() {
    m_view.enabled[IndexOf(Input::Correction)] = IsCorrectionPossible(m_trial.m_nCurLap);
}

// A running session is not ended by closing the program: its journal stays,
// so that a close by mistake loses nothing, and the next start offers it.
bool CRQZStopwatchDlg::ConfirmExit() {
    // Settling a held press can take a time and so change m_nCurLap, which the next line reads to
    // choose the question.
    SettleHeldPress();
    const bool running = m_trial.m_nCurLap != 0;
    // The literal is split after \xE4 because the c that follows is a hexadecimal digit and would
    // be read as part of the escape.
    const char* question = running ? "Wirklich beenden?\nDie laufende Messung kann beim n\xE4" "chsten Start "
                                     "fortgesetzt werden."
                                   : "Wirklich beenden?";
    if (!Confirm(question, "Beenden best\xE4tigen")) return false;
    // Reached only after a Yes; after a No the logs and the journal stay open and the session runs
    // on.
    m_log.Close();
    m_log.CloseGps();
    m_journal.Close();
    return true;
}

// The caption names the receiver's state, short and always there with a
// receiver, and then each trouble that holds, after an en dash each.
void CRQZStopwatchDlg::ShowWarnings() {
    std::string text;
    const auto add = [&text](const std::string& part) {
        // An empty part is dropped together with its dash, so the log's warning can be added
        // without a test.
        if (!part.empty()) text += (text.empty() ? "" : " \x96 ") + part;
    };
    if (m_gps.Timing()) add(GpsStateText(m_gps.StateShown()));
    add(m_log.Warning());
    if (m_journal.IsJournalBehind()) add(kJournalNotWrittenWarning);
    if (m_journal.HasTraceFailed()) add(kTraceNotWrittenWarning);
    if (m_log.GpsFailed()) add(kGpsLogNotWrittenWarning);
    if (m_bLineNotSaved) add(kLineNotSavedWarning);
    // Called with an empty text too, so that the window hears when the last trouble is over.
    m_platform.ShowWindowWarning(text);
}

void CRQZStopwatchDlg::OnBnClickedLogging(int state) {
    m_options.m_bLogging = state;
    // m_bLogging keeps the box's state as given, and any state but 0 counts as on. Both members
    // change before the Options event is recorded, so that the entry does not come ahead of the
    // choice.
    m_options.m_bLoggingOn = m_options.m_bLogging != 0;
    RecordInJournal(JournalEvent::Options);
    if (m_options.m_bLoggingOn) m_log.WarnIfNotWritable();
}

}  // namespace lapwatch
