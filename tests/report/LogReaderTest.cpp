// The log read back: every shape of session that the real stopwatch writes,
// and logs that were edited, cut or mixed with other text.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>

#include "base/Format.h"
#include "journal/SessionJournal.h"
#include "report/LogReader.h"
#include "tests/support/TrialFixture.h"

namespace lapwatch::test {
namespace {

// Settings text that the tests hand to a Trial or write to stopwatch.ini themselves; the tests
// that read the log file back all start from it.
const char kLoggingOn[] = "[init]\r\nlogging=1\r\nkeylock=0\r\nhundredth=1";

// Binary mode keeps the CR of each line end in the stream, so the reader meets the bytes as they
// stand on disk on every platform. The path is relative, so a working directory holding the
// stopwatch's log must be current.
SessionLog ReadLogFile() {
    std::ifstream in("RQZ_Logfile.txt", std::ios::binary);
    return ReadSessionLog(in);
}

// Reads a log given as bytes, with no file or stopwatch involved; the string may hold zero bytes,
// as one of the broken logs does.
SessionLog ReadLogText(const std::string& text) {
    std::istringstream in(text);
    return ReadSessionLog(in);
}

// Splits hundredths of a second into minutes, seconds and hundredths: 76905 gives 12, 769 % 60 =
// 49 and 5, the time the log writes as 12:49.05.
std::string TimeOf(int hundredths) { return TimeText(hundredths / 6000, hundredths / 100 % 60, hundredths % 100); }

// The segments a session of the file has are those the window showed a time for, with the same texts.
void ExpectWindowTimes(Trial& trial, const LoggedSession& session) {
    // LastSegment is the highest segment number read, not a count, so a gap below it is possible
    // and each segment is asserted before it is dereferenced. With no segment closed the loop does
    // not run. A failed assertion leaves only this helper; the calling test goes on.
    for (int number = 1; number <= session.LastSegment(); ++number) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(session.Segment(number));
        EXPECT_EQ(TimeOf(session.Segment(number)->hundredths), trial.Text(kSegmentReadouts[number - 1]));
    }
}

// Presses segments + 1 times: the first press starts the session, and each later one closes a
// segment after its trial lap time. With 0 the session is started but has no time yet.
void PressSegments(Trial& trial, int segments) {
    trial.PressAfter(0);
    for (int i = 0; i < segments; ++i) trial.PressAfter(kTrialLapsMs[i]);
}

using D = CRQZStopwatchDlg;

// Puts a single segment line inside a session. Without a header before it the line would count as
// unread for that reason alone, and the mark after it would not be what is tested.
const std::string kWorkedExampleHeaderForMarks =
    "\r\n---------------------  Start Session: 05.07.2011 , 09:42 Uhr  ---------------------\r\n";

// One way a session can end: how many segments are closed first, which dialog command then ends
// it, and the end the reader must report. A null command leaves the session as the last press left
// it.
struct Shape {
    const char* name;
    int segments;               // closed before the session ends
    void (D::*endCommand)();    // none for a trial driven to its end
    SessionEnd end;
};

// Each shape is followed by a session of two segments, which the file then ends in.
const Shape kShapes[] = {
    {"complete", 11, nullptr, SessionEnd::Complete},
    {"stopped in 1B", 7, &D::OnBnClickedStop, SessionEnd::Abandoned},
    {"reset in 2A", 3, &D::OnBnClickedReset, SessionEnd::Abandoned},
    {"cleared in the out lap", 10, &D::OnBnClickedClear, SessionEnd::Abandoned},
    {"stopped before a time", 0, &D::OnBnClickedStop, SessionEnd::Abandoned},
};

// Drives one session per shape through the dialog, then a second one, and reads the log both
// times.
TEST(LogReaderTest, EverySessionShapeTheStopwatchWrites) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Trial trial(kLoggingOn);
        trial.platform.SetLocalTime({5, 7, 2011, 9, 42});
        PressSegments(trial, shape.segments);
        // Read before the end command, because the commands include reset and clear and the
        // window's readouts are compared with the log here. It also shows that segments reach the
        // file while the session is still open.
        const SessionLog first = ReadLogFile();
        ASSERT_EQ(first.sessions.size(), 1u);
        ExpectWindowTimes(trial, first.sessions[0]);
        if (shape.endCommand) (trial.dlg.*shape.endCommand)();
        // A different day and hour let the checks below tell the second header from the first.
        trial.platform.SetLocalTime({6, 7, 2011, 10, 5});
        PressSegments(trial, 2);

        const SessionLog log = ReadLogFile();
        EXPECT_EQ(log.unreadLineCount, 0);
        ASSERT_EQ(log.sessions.size(), 2u);
        const LoggedSession& session = log.sessions[0];
        EXPECT_EQ(session.end, shape.end);
        EXPECT_EQ(session.LastSegment(), shape.segments);
        // The penalty total belongs to the summary, which only a complete session has.
        EXPECT_EQ(session.Summary(SummaryField::PenaltyTotal).has_value(), shape.end == SessionEnd::Complete);
        EXPECT_EQ(session.headerLine, 2);
        EXPECT_EQ(session.start.day, 5);
        EXPECT_EQ(session.start.minute, 42);
        // An unfinished session is Abandoned when another header follows it and CutOff when the
        // log stops first. The second session was left open after two segments.
        EXPECT_EQ(log.sessions[1].end, SessionEnd::CutOff);
        EXPECT_EQ(log.sessions[1].LastSegment(), 2);
        EXPECT_EQ(log.sessions[1].start.hour, 10);
    }
}

TEST(LogReaderTest, ACompleteSessionHasEveryValueOfTheLog) {
    Trial trial(kLoggingOn);
    PressSegments(trial, 11);
    const LoggedSession session = ReadLogFile().sessions.at(0);
    // Deviations are in hundredths against the set time of the same half: segment 3 took 76905 and
    // the set time in segment 2 was 76820, so +85. Each hundredth costs a tenth of a point
    // whichever its sign, so -30 gives 30 tenths.
    const struct {
        int segment;
        int deviation;
        int penaltyTenths;
    } laps[] = {{3, 85, 85}, {4, -30, 30}, {5, 0, 0}, {8, 51, 51}, {9, -12, 12}, {10, 0, 0}};
    for (const auto& lap : laps) {
        SCOPED_TRACE(lap.segment);
        EXPECT_EQ(session.Segment(lap.segment)->deviation, lap.deviation);
        EXPECT_EQ(session.Segment(lap.segment)->penaltyTenths, lap.penaltyTenths);
    }
    for (int number = 1; number <= kSegmentCount; ++number)
        EXPECT_EQ(session.Segment(number)->hundredths, kTrialLapsMs[number - 1] / 10);
    // The penalties above add up to 85 + 30 + 0 + 51 + 12 + 0 = 178 tenths, hence 17.8 points, and
    // the same sum in hundredths is the 1.78 seconds of total deviation.
    EXPECT_EQ(session.Summary(SummaryField::PenaltyTotal), "17.8 Pkt.");
    EXPECT_EQ(session.penaltyTotalTenths, 178);
    EXPECT_EQ(session.Summary(SummaryField::DeviationTotal), "1.78 Sek.");
    EXPECT_EQ(session.Summary(SummaryField::SessionTime), "02h:39m:14s");
    EXPECT_EQ(session.Summary(SummaryField::TimedAverage), "97.0 km/h");
    EXPECT_EQ(session.Summary(SummaryField::RoamingAverage), "85.7 km/h");
    EXPECT_EQ(session.end, SessionEnd::Complete);
}

// The lap taken back keeps its earlier time beside the one that counts.
TEST(LogReaderTest, ACorrectedLapCountsWithItsLaterLine) {
    Trial trial(kLoggingOn);
    PressSegments(trial, 3);
    // Taking the lap back lets segment 3 run on, so a press 100 ms later closes it again at 76905
    // + 10 = 76915 hundredths, 95 over the set time. The loop then goes on with segment 4, index
    // 3.
    trial.dlg.OnBnClickedCorrection();
    trial.PressAfter(100);
    for (int i = 3; i < 11; ++i) trial.PressAfter(kTrialLapsMs[i]);

    const SessionLog log = ReadLogFile();
    ASSERT_EQ(log.sessions.size(), 1u);
    const LoggedSession& session = log.sessions[0];
    EXPECT_EQ(log.unreadLineCount, 0);
    EXPECT_EQ(session.Segment(3)->hundredths, 76915);
    EXPECT_EQ(session.Segment(3)->deviation, 95);
    EXPECT_EQ(session.Segment(3)->replaced, std::vector<int>{76905});
    EXPECT_EQ(session.Summary(SummaryField::TimedAverage), "N/A");
    EXPECT_EQ(session.end, SessionEnd::Complete);
    ExpectWindowTimes(trial, session);
}

// Closing the program writes no session end, and no later header follows, so the session reads as
// CutOff rather than Abandoned.
TEST(LogReaderTest, ASessionEndedByClosingTheProgramIsNotComplete) {
    Trial trial(kLoggingOn);
    PressSegments(trial, 4);
    ASSERT_TRUE(trial.dlg.ConfirmExit());
    const SessionLog log = ReadLogFile();
    ASSERT_EQ(log.sessions.size(), 1u);
    EXPECT_EQ(log.sessions[0].end, SessionEnd::CutOff);
    EXPECT_EQ(log.sessions[0].LastSegment(), 4);
}

// Killed after 2A and started again: resumed, the session is one complete
// session; not resumed, it stays unfinished before the next one.
TEST(LogReaderTest, ASessionInterruptedByACrash) {
    for (const bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "resumed" : "not resumed");
        // Both stopwatches must run in this one directory: the second finds there what the first
        // left behind. Declared first, it also outlives them.
        ScopedWorkingDirectory directory;
        WriteFile("stopwatch.ini", kLoggingOn);
        int64_t at = 0;
        {
            // Leaving this scope without ConfirmExit stands for the crash. Five presses, the first
            // at 0, start the session and close four segments; at ends as the sum of those four
            // laps.
            SimulatedStopwatch killed;
            killed.StartUp();
            for (int i = 0; i <= 4; ++i) {
                killed.platform.AdvanceTo(at += i ? kTrialLapsMs[i - 1] : 0);
                killed.dlg.OnBnClickedStart();
            }
        }
        SimulatedStopwatch started;
        // The second program starts five seconds of wall-clock time after the last press. The
        // answer has to be queued before StartUp, which asks whether to resume.
        started.platform.SetWallClock(kSimulatedWallClockStartMs + at + 5000);
        started.platform.QueueAnswer(resume ? kIdYes : kIdNo);
        started.StartUp();
        // Resumed, the first press closes segment 5, so indices 4 to 10 complete the session.
        // Otherwise the press at index 0 starts a new session and the other ten close segments,
        // leaving it one short of complete.
        for (int i = resume ? 4 : 0; i < 11; ++i) {
            started.platform.AdvanceBy(kTrialLapsMs[i]);
            started.dlg.OnBnClickedStart();
        }
        const SessionLog log = ReadLogFile();
        EXPECT_EQ(log.unreadLineCount, 0);
        ASSERT_EQ(log.sessions.size(), resume ? 1u : 2u);
        EXPECT_EQ(log.sessions[0].end, resume ? SessionEnd::Complete : SessionEnd::Abandoned);
        EXPECT_EQ(log.sessions[0].LastSegment(), resume ? 11 : 4);
        EXPECT_EQ(log.sessions[0].Segment(4)->deviation, -30);
        // A segment line written a second time on resuming would read as a correction and put the
        // earlier time here.
        EXPECT_TRUE(log.sessions[0].Segment(4)->replaced.empty());
    }
}

// A session from a real trial, the lines of which the cases below change.
const char kSession[] =
    "\r\n---------------------  Start Session: 05.07.2011 , 09:42 Uhr  ---------------------\r\n"
    "Einf\xFChrungsrunde: 14:05.37\r\n"
    "Setzzeit 1:       12:48.20\r\n"
    "Best\xE4tigung 1A:   12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)\r\n";
// The end line is what makes a session Complete, not its number of segments: kSession has only
// three, and with this text after it counts as complete.
const char kEnd[] =
    "\r\nStrafpunkte Gesamt:    8.5 Pkt.\r\n"
    "---------------------------------- Session Ende -----------------------------------\r\n";

// A log text and what must be read from it. For a log without sessions the last two fields are not
// checked.
struct BrokenLog {
    const char* name;
    std::string text;
    size_t sessions;
    long unread;
    int lastSegment;  // of the first session
    SessionEnd end;   // of the first session
};

// A line is read whole or not at all: in the case of values out of shape, each of the six added
// lines fails on one part, so the last segment stays 3. Where a cut line meets the next header,
// the line break that kSession begins with ends the cut line, which costs one unread line and
// keeps the header. Blank lines are not counted as unread.
const BrokenLog kBrokenLogs[] = {
    {"empty", "", 0, 0, 0, SessionEnd::CutOff},
    {"foreign lines before and between", "Notizen vom Training\r\n" + std::string(kSession) + kEnd + "Regen\r\n",
     1, 2, 3, SessionEnd::Complete},
    {"a line cut short", std::string(kSession) + "Best\xE4tigung 2A:   12:47.90 (Strafp\r\n" + kEnd, 1, 1, 3,
     SessionEnd::Complete},
    {"a cut line and the next header on one line",
     std::string(kSession) + "Best\xE4tigung 2A:   12:47.90 (Strafp" + kSession, 2, 1, 3, SessionEnd::Abandoned},
    {"the summary without its end", std::string(kSession) + "\r\nStrafpunkte Gesamt:    8.5 Pkt.\r\n", 1, 0, 3,
     SessionEnd::CutOff},
    {"line ends without CR, no end at all", "---------------------  Start Session: 05.07.2011 , 09:42 Uhr  "
                                            "---------------------\nSetzzeit 1:       12:48.20",
     1, 0, 2, SessionEnd::CutOff},
    {"a UTF-8 line among Windows-1252 ones",
     std::string(kSession) + "Best\xC3\xA4tigung 2A:   12:47.90 (Strafpunkte: 3.0 Pkt.) (Zeitabweichung: -0.30 Sek.)\r\n",
     1, 0, 4, SessionEnd::CutOff},
    {"a byte-order mark", "\xEF\xBB\xBF---------------------  Start Session: 05.07.2011 , 09:42 Uhr  "
                          "---------------------\r\nSetzzeit 1:       12:48.20\r\n",
     1, 0, 2, SessionEnd::CutOff},
    {"values out of shape",
     std::string(kSession) + "Setzzeit 2:       12:61.10\r\n"
                             "Best\xE4tigung 1B:   12:55.61 (Strafpunkte: 5.1 Pkt.) (Zeitabweichung: =0.51 Sek.)\r\n"
                             "Durchschnitt:          schnell\r\nTankrunde 1+2:    27:13.44 extra\r\n"
                             "Auslaufrunde:     999999999:00.00\r\n"
                             "Best\xE4tigung 2A:   12:47.90 (Strafpunkte: 99999999999.0 Pkt.) (Zeitabweichung: -0.30 Sek.)\r\n",
     1, 6, 3, SessionEnd::CutOff},
    {"lines outside any session", std::string(kSession) + kEnd + "Setzzeit 1:       12:48.20\r\n" +
                                      "Strafpunkte Gesamt:    8.5 Pkt.\r\n" + kEnd,
     1, 4, 3, SessionEnd::Complete},
    {"binary bytes and a line far too long",
     std::string(kSession) + std::string("\x01\x00\xFF\x81", 4) + "\r\n" + std::string(100000, 'x') + "\r\n", 1, 2, 3,
     SessionEnd::CutOff},
};

// With a receiver, a press's segment line carries a mark after its fixed
// part; any other text there leaves the line unread.
TEST(LogReaderTest, APressMarkNamesTheSource) {
    const struct {
        const char* line;
        bool read;
        bool byPress;
    } cases[] = {
        {"Setzzeit 1:       12:48.20", true, false},
        {"Setzzeit 1:       12:48.20 [Taste]", true, true},
        {"Best\xE4tigung 1A:   12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.) [Taste]", true, true},
        {"Best\xE4tigung 1A:   12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)", true, false},
        {"Setzzeit 1:       12:48.20 [Tast]", false, false},
        {"Setzzeit 1:       12:48.20 [Taste] x", false, false},
        {"Setzzeit 1:       12:48.20[Taste]", false, false},
        {"Best\xE4tigung 1A:   12:49.05 [Taste] (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)", false, false},
    };
    for (const auto& c : cases) {
        const SessionLog log = ReadLogText(kWorkedExampleHeaderForMarks + c.line + "\r\n");
        ASSERT_EQ(log.sessions.size(), 1u) << c.line;
        EXPECT_EQ(log.unreadLineCount, c.read ? 0 : 1) << c.line;
        const int last = log.sessions[0].LastSegment();
        // The tested line is the only segment line of its session, so a last segment of 0 means
        // that it was not taken.
        EXPECT_EQ(last != 0, c.read) << c.line;
        if (last != 0) EXPECT_EQ(log.sessions[0].Segment(last)->byPress, c.byPress) << c.line;
    }
}

TEST(LogReaderTest, BrokenLogsAreReadAsFarAsTheyGo) {
    for (const BrokenLog& c : kBrokenLogs) {
        SCOPED_TRACE(c.name);
        const SessionLog log = ReadLogText(c.text);
        EXPECT_EQ(log.sessions.size(), c.sessions);
        EXPECT_EQ(log.unreadLineCount, c.unread);
        // Holds because no case has more unread lines than the reader keeps samples; beyond
        // kUnreadSampleCount only the count goes on. The line of 100000 characters is the one that
        // tests the length limit below.
        EXPECT_EQ(log.unreadSamples.size(), static_cast<size_t>(c.unread));
        for (const UnreadLine& line : log.unreadSamples) EXPECT_LE(line.text.size(), kUnreadSampleLength);
        if (log.sessions.empty()) continue;
        EXPECT_EQ(log.sessions[0].LastSegment(), c.lastSegment);
        EXPECT_EQ(log.sessions[0].end, c.end);
        // The same log with Linux line ends reads the same.
        std::string withLf = c.text;
        // Erases just the CR of each pair and leaves the LF, so the line count stays the same.
        // Other bytes, zero bytes included, are untouched.
        for (size_t at; (at = withLf.find("\r\n")) != std::string::npos;) withLf.erase(at, 1);
        const SessionLog lf = ReadLogText(withLf);
        EXPECT_EQ(lf.sessions.size(), c.sessions);
        EXPECT_EQ(lf.unreadLineCount, c.unread);
    }
}

TEST(LogReaderTest, UnreadLinesAreNumberedAsInTheFile) {
    const SessionLog log = ReadLogText("eins\r\n\r\n" + std::string(kSession) + "drei\r\n");
    ASSERT_EQ(log.unreadSamples.size(), 2u);
    EXPECT_EQ(log.unreadSamples[0].number, 1);
    EXPECT_EQ(log.unreadSamples[0].text, "eins");
    EXPECT_EQ(log.unreadSamples[1].number, 8);
    EXPECT_EQ(log.sessions.at(0).headerLine, 4);
}

// A header with a zero date and a time of -1:-1 still opens a session; only HasKnownStart tells it
// from one with a real date.
TEST(LogReaderTest, AnUnknownDateIsKeptAsUnknown) {
    const SessionLog log = ReadLogText(
        "---------------------  Start Session: 00.00.0 , -1:-1 Uhr  ---------------------\r\n");
    ASSERT_EQ(log.sessions.size(), 1u);
    EXPECT_FALSE(log.sessions[0].HasKnownStart());
    EXPECT_TRUE(ReadLogText(kSession).sessions.at(0).HasKnownStart());
}

// A log of 100 MB, served piece by piece as a file would be: read to its end
// without being held whole.
class RepeatedText : public std::streambuf {
public:
    // The text must not be empty, since underflow returns its first character.
    RepeatedText(std::string text, long times) : m_text(std::move(text)), m_left(times) {}

protected:
    // Called when the current copy is used up; it points the get area back at the start of the
    // same buffer, so one copy serves every repetition. to_int_type keeps bytes such as \xE4 from
    // turning into negative values that could pass for the end of the file.
    int_type underflow() override {
        if (m_left-- <= 0) return traits_type::eof();
        setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
        return traits_type::to_int_type(m_text[0]);
    }

private:
    std::string m_text;
    long m_left;
};

TEST(LogReaderTest, ALogOfAHundredMegabytesIsReadThrough) {
    const std::string session = std::string(kSession) + "fremd\r\n" + kEnd;
    // The division rounds down and the 1 added makes up for it, so the whole text is always more
    // than 100 MB.
    const long times = 100L * 1024 * 1024 / static_cast<long>(session.size()) + 1;
    RepeatedText text(session, times);
    std::istream in(&text);
    const SessionLog log = ReadSessionLog(in);
    EXPECT_EQ(log.sessions.size(), static_cast<size_t>(times));
    // Each repetition has one foreign line, fremd, inside its session, so the unread count equals
    // the number of sessions while the samples stop at their limit.
    EXPECT_EQ(log.unreadLineCount, times);
    EXPECT_EQ(log.unreadSamples.size(), kUnreadSampleCount);
    EXPECT_EQ(log.sessions.back().end, SessionEnd::Complete);
}

}  // namespace
}  // namespace lapwatch::test
