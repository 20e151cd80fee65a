/*
 * Plays key events and a receiver's sentences into the real stopwatch on a simulated clock and
 * prints what they change. The key events and the stamped sentences are parsed whole, with
 * instants that never decrease; only then is a Run made, which starts the stopwatch up. For each
 * entry the Run moves the clock there, which lets the ticks due on the way happen, then acts and
 * prints the read-outs that differ from the copy it kept. A drive merges two such lists, sentences
 * and keys, by their instants. Apart from that, a recording's fixes can be listed without a
 * stopwatch.
 */
#include "replay/Replay.h"

#include <array>
#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/StopwatchView.h"
#include "base/Cp1252.h"
#include "base/Format.h"
#include "gps/Nmea.h"
#include "gps/NmeaRecord.h"
#include "prognose/Prognose.h"
#include "replay/SimulatedStopwatch.h"

namespace lapwatch {
namespace {

using Command = void (CRQZStopwatchDlg::*)();

struct CommandName {
    const char* name;
    Command command;
};

// The input's words and the handlers they call; the same words are printed after an event's
// instant. "take" must stay in the table: ParseEvent looks it up as the default without a check,
// and a null command would be followed in Run::Play.
constexpr CommandName kCommands[] = {
    {"take", &CRQZStopwatchDlg::OnBnClickedStart},   {"correct", &CRQZStopwatchDlg::OnBnClickedCorrection},
    {"pause", &CRQZStopwatchDlg::OnBnClickedPause},  {"stop", &CRQZStopwatchDlg::OnBnClickedStop},
    {"reset", &CRQZStopwatchDlg::OnBnClickedReset},  {"clear", &CRQZStopwatchDlg::OnBnClickedClear},
};

struct Event {
    long long instantMs;
    // Points into kCommands, which lives as long as the program, so events can be copied freely.
    const CommandName* command;
    std::vector<int> answers;  // for the questions the command raises, in order; Yes otherwise
};

const struct {
    const char* word;
    int answer;
} kAnswers[] = {{"yes", kIdYes}, {"no", kIdNo}};

// False leaves the answers as they were, so that the caller can try the same word as a command.
bool ParseAnswer(const std::string& word, std::vector<int>& answers) {
    for (const auto& known : kAnswers) {
        if (word != known.word) continue;
        answers.push_back(known.answer);
        return true;
    }
    return false;
}

const CommandName* FindCommand(const std::string& name) {
    for (const CommandName& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

bool ParseInstant(const std::string& word, long long& instant) {
    // Digits alone rule out a sign, and 15 of them stay below 10^15, so std::stoll can neither
    // throw nor overflow. The empty word is what a failed read leaves.
    if (word.empty() || word.size() > 15 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    instant = std::stoll(word);
    return true;
}

// "<ms> [command] [yes|no]...": the command defaults to take.
bool ParseEvent(const std::string& line, Event& event) {
    std::istringstream words(line);
    std::string instantWord, word;
    words >> instantWord;
    if (!ParseInstant(instantWord, event.instantMs)) return false;
    event.command = FindCommand("take");
    // True until a word after the instant was taken; a command may only be that first word. "1000
    // no" is a take answered No, "1000 stop no yes" a stop with two answers, and "1000 no stop" is
    // refused, since "stop" comes after an answer.
    bool first = true;
    while (words >> word) {
        if (ParseAnswer(word, event.answers)) {
            first = false;
            continue;
        }
        if (!first) return false;
        event.command = FindCommand(word);
        if (!event.command) return false;
        first = false;
    }
    return true;
}

// A bad line is shown as typed, but with its control and non-ASCII bytes
// escaped: raw, an escape sequence would act on the terminal.
std::string Escaped(const std::string& line) {
    std::string text;
    // Unsigned, so that a byte above 0x7F prints as two digits, 0xE9 as \xE9, and not as a
    // sign-extended number.
    for (unsigned char c : line) {
        if (c >= 0x20 && c < 0x7F)
            text.push_back(static_cast<char>(c));
        else
            text += Format("\\x%02X", c);
    }
    return text;
}

// Instants lie within the latest and never go back before the one before
// (none for the first); with fromZero the first is 0.
bool CheckInstant(long long instantMs, const long long* beforeMs, bool fromZero, long long latestInstantMs,
                  int number, std::ostream& err) {
    if (instantMs > latestInstantMs) {
        err << "line " << number << ": instant " << instantMs << " lies beyond the latest, " << latestInstantMs
            << " ms\n";
        return false;
    }
    if (fromZero && !beforeMs && instantMs != 0) {
        err << "line " << number << ": the first instant must be 0, got " << instantMs << "\n";
        return false;
    }
    // An equal instant passes: two entries may share a millisecond and are played in the order of
    // their lines.
    if (beforeMs && instantMs < *beforeMs) {
        err << "line " << number << ": instant " << instantMs << " goes back before " << *beforeMs << "\n";
        return false;
    }
    return true;
}

// Reads every event before running any, so bad input produces no partial trial.
// The first press starts the instants unless they count from elsewhere.
bool ParseEvents(std::istream& in, std::ostream& err, long long latestInstantMs, std::vector<Event>& events,
                 bool fromFirstPress = true) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // std::getline leaves the '\r' of a CRLF line end, which Escaped would show as \x0D in the
        // error.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string instantWord;
        // Skipped lines still count in number, so an error names the line as an editor shows it.
        if (!(words >> instantWord) || instantWord[0] == '#') continue;
        Event event{};
        if (!ParseEvent(line, event)) {
            err << "line " << number
                << ": expected \"<milliseconds> [take|correct|pause|stop|reset|clear] [yes|no]...\", got \"" << Escaped(line)
                << "\"\n";
            return false;
        }
        // Points into the vector, so it is good only until the push_back below, which may move the
        // elements.
        const long long* before = events.empty() ? nullptr : &events.back().instantMs;
        if (!CheckInstant(event.instantMs, before, fromFirstPress, latestInstantMs, number, err)) return false;
        events.push_back(event);
    }
    return true;
}

std::string Printable(const std::string& cp1252) {
    std::string text = Cp1252ToUtf8(cp1252);
    // Keeps each text on one output line. The search goes on two characters further, behind the
    // backslash and the n just put in. Replacing after the conversion does no harm, as UTF-8 uses
    // the newline's byte for nothing else.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\\n");
    return text;
}

using Readouts = std::array<std::string, kReadoutCount>;

Readouts TakeReadouts(const CRQZStopwatchDlg& dlg) {
    Readouts readouts;
    // Counts on the Readout values running from 0 to kReadoutCount - 1 without a gap.
    for (size_t i = 0; i < kReadoutCount; ++i) readouts[i] = dlg.ReadoutOf(static_cast<Readout>(i));
    return readouts;
}

// Printed as it is raised: at start-up, by a tick or by an event's command.
void PrintMessage(std::ostream& out, const ShownMessage& message, int answer) {
    out << "message[" << Printable(message.caption) << "]=" << Printable(message.text);
    if (message.style & kMbYesNo) out << " -> " << (answer == kIdYes ? "yes" : "no");
    out << "\n";
}

void PrintChanges(std::ostream& out, const SimulatedStopwatch& stopwatch, const Readouts& before) {
    // The counter is printed for each event, changed or not; the read-outs only when their text
    // differs from the one before.
    out << "m_nCurLap=" << stopwatch.dlg.GetTrial().m_nCurLap << "\n";
    for (size_t i = 0; i < kReadoutCount; ++i) {
        const Readout readout = static_cast<Readout>(i);
        const std::string& now = stopwatch.dlg.ReadoutOf(readout);
        if (now != before[i]) out << NameOf(readout) << "=" << Printable(now) << "\n";
    }
}

// A sentence of a recorded drive and when it arrives.
struct Arrival {
    long long instantMs;
    std::string sentence;
};

// Each sentence at its time of day after the first's, plus the delay; a
// sentence without a time arrives with the one before it.
std::vector<Arrival> ArrivalsOf(std::istream& nmea, long long delayMs) {
    std::vector<Arrival> arrivals;
    std::optional<long long> first;
    long long lastMs = 0, dayStartMs = 0;
    NmeaRecordReader sentences(nmea);
    for (std::string line; sentences.Next(line);) {
        NmeaSentence sentence;
        if (ReadNmeaSentence(line, sentence) == NmeaResult::Read) {
            // A time more than half a day behind the last one means that midnight has passed; a
            // smaller step back does not count as a new day. After 23:59:59 (86,399,000 ms) comes
            // 00:00:00: 0 + 43,200,000 is less than 86,399,000, so the day's start moves to
            // 86,400,000 and the sentence lies one second after the last.
            if (first && sentence.timeOfDayMs + dayStartMs + kDayMs / 2 < lastMs) dayStartMs += kDayMs;
            lastMs = dayStartMs + sentence.timeOfDayMs;
            if (!first) first = lastMs;
        }
        // Sentences before the first one with a time arrive at the delay itself, together with
        // that first one.
        arrivals.push_back({(first ? lastMs - *first : 0) + delayMs, line});
    }
    return arrivals;
}

// "<ms>\t<sentence>": one whole sentence, as the program cuts it from the port.
bool ParseArrival(const std::string& line, Arrival& arrival) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || !ParseInstant(line.substr(0, tab), arrival.instantMs)) return false;
    // Gives the splitter back the line end that std::getline took. The string needs a name, as
    // bytes is only a view of it.
    const std::string withEnd = line.substr(tab + 1) + "\n";
    std::string_view bytes(withEnd);
    NmeaSplitter splitter;
    // Holds only for exactly one sentence: one was cut, nothing is left behind it and nothing was
    // dropped on the way. Two sentences behind one stamp are refused.
    return splitter.Next(bytes, arrival.sentence) && bytes.empty() && splitter.DroppedBytes() == 0;
}

// Reads every arrival before running any, as the events.
bool ParseArrivals(std::istream& in, std::ostream& err, long long latestInstantMs, std::vector<Arrival>& arrivals) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        Arrival arrival;
        if (!ParseArrival(line, arrival)) {
            err << "line " << number << ": expected \"<milliseconds>\\t<sentence>\", got \"" << Escaped(line) << "\"\n";
            return false;
        }
        const long long* before = arrivals.empty() ? nullptr : &arrivals.back().instantMs;
        // The first sentence must be stamped 0, as the stamps count from its arrival.
        if (!CheckInstant(arrival.instantMs, before, true, latestInstantMs, number, err)) return false;
        arrivals.push_back(arrival);
    }
    return true;
}

// One stopwatch from its start-up through all that is played to it. It keeps the read-outs as last
// printed, and each print shows the difference from them.
class Run {
public:
    Run(std::ostream& out, const ReplayOptions& options, bool recordedDrive) : m_out(out) {
        m_stopwatch.dlg.DisableSessionJournal();
        if (recordedDrive) m_stopwatch.dlg.UseRecordedDrive();
        SimulatedPlatform& platform = m_stopwatch.platform;
        if (options.sessionStart) platform.SetLocalTime(*options.sessionStart);
        // Set before StartUp, so that messages raised at start-up are printed too. The observer
        // holds a reference to the stream, which must outlive the Run.
        platform.SetMessageObserver([&out](const ShownMessage& message, int answer) { PrintMessage(out, message, answer); });
        m_stopwatch.StartUp();
        // Taken after StartUp: what start-up itself wrote is no change of the first event.
        m_readouts = TakeReadouts(m_stopwatch.dlg);
    }

    void Play(const Event& event) {
        SimulatedPlatform& platform = m_stopwatch.platform;
        // The clock goes first: ticks due before the event run now, and their messages are printed
        // above the event's "@" line.
        platform.AdvanceTo(event.instantMs);
        m_out << "@" << event.instantMs << " " << event.command->name << "\n";
        // Queued only after the clock has moved, so that a question raised by a tick cannot take
        // an answer meant for the command.
        for (int answer : event.answers) platform.QueueAnswer(answer);
        (m_stopwatch.dlg.*event.command->command)();
        // Answers the command did not ask for are dropped, or they would go to a later question.
        platform.ClearAnswers();
        PrintAndKeep();
    }

    // Printed only when the sentence's fix made a take-time.
    void Play(const Arrival& arrival) {
        SimulatedPlatform& platform = m_stopwatch.platform;
        platform.AdvanceTo(arrival.instantMs);
        const int lap = m_stopwatch.dlg.GetTrial().m_nCurLap;
        m_stopwatch.dlg.OnGpsSentence(arrival.sentence, platform.ReadClock());
        // The kept read-outs stay as they are here, so what ticks and sentences changed meanwhile
        // shows at the next print.
        if (m_stopwatch.dlg.GetTrial().m_nCurLap == lap) return;
        m_out << "@" << arrival.instantMs << " crossing\n";
        PrintAndKeep();
    }

    // For each whole second of the drive before driveMs, while a Prognose is
    // shown: "Prognose <seconds> <lap> <text>".
    void PrintPrognoseBefore(long long driveMs) {
        // The bound is exclusive: with driveMs 2000 the seconds 0 and 1 are due, with 2001 also 2.
        // The counter moves on when no Prognose is shown as well, so a second that passed without
        // one is never printed later.
        for (; m_nextPrognoseSecond * 1000 < driveMs; ++m_nextPrognoseSecond) {
            const Prognose* prognose = m_stopwatch.dlg.GetPrognose();
            if (!prognose || !prognose->LapName()) continue;
            m_out << Format("Prognose %.1f %s ", static_cast<double>(m_nextPrognoseSecond), prognose->LapName())
                  << Printable(prognose->Text()) << "\n";
        }
    }

    // The input ends while a press waits for the fix that decides it: no fix
    // comes, and the clock decides it at its deadline, as it would in the program.
    void DecideWaitingPress() {
        // Goes on in steps of 10 ms, so that the instant printed lies close to the tick that
        // decided the press. The loop also ends when the timer no longer runs, since the clock
        // would then move without any tick.
        if (!m_stopwatch.dlg.IsPressWaitingForItsFix()) return;
        SimulatedPlatform& platform = m_stopwatch.platform;
        while (m_stopwatch.dlg.IsPressWaitingForItsFix() && platform.TimerRunning()) platform.AdvanceBy(10);
        m_out << "@" << platform.Now() << " press decided\n";
        PrintAndKeep();
    }

private:
    void PrintAndKeep() {
        PrintChanges(m_out, m_stopwatch, m_readouts);
        // The new copy is what the next print compares with.
        m_readouts = TakeReadouts(m_stopwatch.dlg);
    }

    std::ostream& m_out;
    SimulatedStopwatch m_stopwatch;
    Readouts m_readouts;
    long long m_nextPrognoseSecond = 0;
};

// The sentences as they arrive, the key events in between; the drive's time
// is the arrivals' less the delay.
int PlayDrive(const std::vector<Arrival>& arrivals, const DriveReplayOptions& drive, std::ostream& out,
              std::ostream& err, const ReplayOptions& options) {
    std::vector<Event> events;
    // Parsed before the Run is made, as its start-up may already print: bad keys leave out empty.
    if (drive.keys && !ParseEvents(*drive.keys, err, options.latestInstantMs, events, false)) return 2;
    Run run(out, options, true);
    // A key event comes before a sentence of the same instant.
    auto event = events.begin();
    for (const Arrival& arrival : arrivals) {
        for (; event != events.end() && event->instantMs <= arrival.instantMs; ++event) run.Play(*event);
        // Comes before the sentence is played, so a second is printed from what was known until
        // then. With a delay of 50, the arrival at 1050 stands for drive time 1000 and prints
        // second 0, after the sentence of 50 was taken in.
        run.PrintPrognoseBefore(arrival.instantMs - drive.delayMs);
        run.Play(arrival);
    }
    // The 1 added makes the bound include the last sentence's own second: a drive that ends at
    // 5000 ms passes 5001, and second 5 is printed too.
    if (!arrivals.empty()) run.PrintPrognoseBefore(arrivals.back().instantMs - drive.delayMs + 1);
    // Keys later than the last sentence; they come before the waiting press is decided, as one of
    // them may itself be left waiting.
    for (; event != events.end(); ++event) run.Play(*event);
    run.DecideWaitingPress();
    return 0;
}

std::string FixField(const std::optional<double>& value, const char* format) {
    return value ? Format(format, *value) : "-";
}

}  // namespace

bool ParseSessionStart(const char* text, LocalDateTime& time) {
    constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    char rest;
    // The last %c catches anything behind the minutes: a complete text gives 5 conversions, one
    // with a trailing character 6, a short one fewer. time may be partly filled when the result is
    // false.
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d%c", &time.year, &time.month, &time.day, &time.hour, &time.minute,
                    &rest) != 5 ||
        time.month < 1 || time.month > 12 || time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59)
        return false;
    const bool leap = (time.year % 4 == 0 && time.year % 100 != 0) || time.year % 400 == 0;
    // Reached only with a month from 1 to 12, so the index is in range. The table has 29 for
    // February, cut to 28 outside leap years: 2000 has a 29th, 1900 and 2023 do not.
    const int days = time.month == 2 && !leap ? 28 : kDaysInMonth[time.month - 1];
    return time.day >= 1 && time.day <= days;
}

int RunReplay(std::istream& in, std::ostream& out, std::ostream& err, const ReplayOptions& options) {
    std::vector<Event> events;
    if (!ParseEvents(in, err, options.latestInstantMs, events)) return 2;
    Run run(out, options, false);
    for (const Event& event : events) run.Play(event);
    return 0;
}

int RunDriveReplay(std::istream& nmea, const DriveReplayOptions& drive, std::ostream& out, std::ostream& err,
                   const ReplayOptions& options) {
    // Only the key events can be refused here, and latestInstantMs bounds only them; the recording
    // has no check of its own.
    return PlayDrive(ArrivalsOf(nmea, drive.delayMs), drive, out, err, options);
}

int RunArrivalsReplay(std::istream& stamped, std::istream* keys, std::ostream& out, std::ostream& err,
                      const ReplayOptions& options) {
    std::vector<Arrival> arrivals;
    if (!ParseArrivals(stamped, err, options.latestInstantMs, arrivals)) return 2;
    DriveReplayOptions drive;
    // The stamps are arrivals already. The default delay would be taken off the drive's time and
    // shift the Prognose lines.
    drive.delayMs = 0;
    drive.keys = keys;
    return PlayDrive(arrivals, drive, out, err, options);
}

void PrintNmeaFixes(std::istream& nmea, std::ostream& out) {
    GpsFixReader reader;
    std::vector<GpsFix> fixes;
    NmeaRecordReader sentences(nmea);
    for (std::string sentence; sentences.Next(sentence);) reader.Add(sentence, fixes);
    reader.Finish(fixes);
    for (const GpsFix& fix : fixes) {
        // The rest within the day gives the clock time, the quotient the date: 90,061,001 ms is
        // day 1 and 3,661,001 ms into it, 01:01:01.001.
        const int64_t dayMs = fix.utcMs % 86400000;
        const CivilDate date = CivilDateOf(fix.utcMs / 86400000);
        // Latitude and longitude are shown together or not at all; speed and course each stand for
        // themselves.
        const bool placed = fix.HasPosition();
        out << Format("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year, date.month, date.day,
                      static_cast<int>(dayMs / 3600000), static_cast<int>(dayMs / 60000 % 60),
                      static_cast<int>(dayMs / 1000 % 60), static_cast<int>(dayMs % 1000))
            << "\t" << FixField(placed ? fix.latitude : std::nullopt, "%.7f") << "\t"
            << FixField(placed ? fix.longitude : std::nullopt, "%.7f") << "\t" << FixField(fix.speedMs, "%.3f")
            << "\t" << FixField(fix.courseDeg, "%.2f") << "\n";
    }
}

}  // namespace lapwatch
