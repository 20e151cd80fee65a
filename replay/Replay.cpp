#include "replay/Replay.h"

#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Bindings.h"
#include "engine/Cp1252.h"
#include "engine/Format.h"
#include "replay/SimulatedStopwatch.h"

namespace lapwatch {
namespace {

using Command = void (CRQZStopwatchDlg::*)();

struct CommandName {
    const char* name;
    Command command;
};

constexpr CommandName kCommands[] = {
    {"take", &CRQZStopwatchDlg::OnBnClickedStart},   {"correct", &CRQZStopwatchDlg::OnBnClickedCorrection},
    {"pause", &CRQZStopwatchDlg::OnBnClickedPause},  {"stop", &CRQZStopwatchDlg::OnBnClickedStop},
    {"reset", &CRQZStopwatchDlg::OnBnClickedReset},  {"clear", &CRQZStopwatchDlg::OnBnClickedClear},
};

struct Event {
    long long instantMs;
    const CommandName* command;
    std::vector<int> answers;  // for the questions the command raises, in order; Yes otherwise
};

const struct {
    const char* word;
    int answer;
} kAnswers[] = {{"yes", kIdYes}, {"no", kIdNo}};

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
    for (unsigned char c : line) {
        if (c >= 0x20 && c < 0x7F)
            text.push_back(static_cast<char>(c));
        else
            text += Format("\\x%02X", c);
    }
    return text;
}

// Reads every event before running any, so bad input produces no partial trial.
bool ParseEvents(std::istream& in, std::ostream& err, long long latestInstantMs, std::vector<Event>& events) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string instantWord;
        if (!(words >> instantWord) || instantWord[0] == '#') continue;
        Event event{};
        if (!ParseEvent(line, event)) {
            err << "line " << number
                << ": expected \"<milliseconds> [take|correct|pause|stop|reset|clear] [yes|no]...\", got \"" << Escaped(line)
                << "\"\n";
            return false;
        }
        if (event.instantMs > latestInstantMs) {
            err << "line " << number << ": instant " << event.instantMs << " lies beyond the latest, "
                << latestInstantMs << " ms\n";
            return false;
        }
        if (events.empty() && event.instantMs != 0) {
            err << "line " << number << ": the first instant must be 0, got " << event.instantMs << "\n";
            return false;
        }
        if (!events.empty() && event.instantMs < events.back().instantMs) {
            err << "line " << number << ": instant " << event.instantMs << " goes back before "
                << events.back().instantMs << "\n";
            return false;
        }
        events.push_back(event);
    }
    return true;
}

std::string Printable(const std::string& cp1252) {
    std::string text = Cp1252ToUtf8(cp1252);
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\\n");
    return text;
}

using Readouts = std::map<const char*, std::string>;

Readouts TakeReadouts(const CRQZStopwatchDlg& dlg) {
    Readouts readouts;
    for (const Binding& binding : dlg.Bindings())
        if (binding.kind == Exchange::Text) readouts[binding.member] = dlg.*binding.text;
    return readouts;
}

// Printed as it is raised: at start-up, by a tick or by an event's command.
void PrintMessage(std::ostream& out, const ShownMessage& message, int answer) {
    out << "message[" << Printable(message.caption) << "]=" << Printable(message.text);
    if (message.style & kMbYesNo) out << " -> " << (answer == kIdYes ? "yes" : "no");
    out << "\n";
}

void PrintChanges(std::ostream& out, const SimulatedStopwatch& stopwatch, const Readouts& before) {
    out << "m_nCurLap=" << stopwatch.dlg.m_nCurLap << "\n";
    for (const Binding& binding : stopwatch.dlg.Bindings()) {
        if (binding.kind != Exchange::Text) continue;
        const std::string& now = stopwatch.dlg.*binding.text;
        if (now != before.at(binding.member)) out << binding.member << "=" << Printable(now) << "\n";
    }
}

}  // namespace

bool ParseSessionStart(const char* text, LocalDateTime& time) {
    constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    char rest;
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d%c", &time.year, &time.month, &time.day, &time.hour, &time.minute,
                    &rest) != 5 ||
        time.month < 1 || time.month > 12 || time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59)
        return false;
    const bool leap = (time.year % 4 == 0 && time.year % 100 != 0) || time.year % 400 == 0;
    const int days = time.month == 2 && !leap ? 28 : kDaysInMonth[time.month - 1];
    return time.day >= 1 && time.day <= days;
}

int RunReplay(std::istream& in, std::ostream& out, std::ostream& err, const ReplayOptions& options) {
    std::vector<Event> events;
    if (!ParseEvents(in, err, options.latestInstantMs, events)) return 2;

    SimulatedStopwatch stopwatch;
    stopwatch.dlg.DisableSessionJournal();
    SimulatedPlatform& platform = stopwatch.platform;
    if (options.sessionStart) platform.SetLocalTime(*options.sessionStart);
    platform.SetMessageObserver([&out](const ShownMessage& message, int answer) { PrintMessage(out, message, answer); });
    stopwatch.StartUp();
    Readouts readouts = TakeReadouts(stopwatch.dlg);
    for (const Event& event : events) {
        platform.AdvanceTo(event.instantMs);
        out << "@" << event.instantMs << " " << event.command->name << "\n";
        for (int answer : event.answers) platform.QueueAnswer(answer);
        (stopwatch.dlg.*event.command->command)();
        platform.ClearAnswers();
        PrintChanges(out, stopwatch, readouts);
        readouts = TakeReadouts(stopwatch.dlg);
    }
    return 0;
}

}  // namespace lapwatch
