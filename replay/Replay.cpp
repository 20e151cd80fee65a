#include "replay/Replay.h"

#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Bindings.h"
#include "engine/Cp1252.h"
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
};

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

// Reads every event before running any, so bad input produces no partial trial.
bool ParseEvents(std::istream& in, std::ostream& err, std::vector<Event>& events) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string instantWord, commandWord, extra;
        if (!(words >> instantWord) || instantWord[0] == '#') continue;
        words >> commandWord >> extra;
        Event event{};
        event.command = FindCommand(commandWord.empty() ? "take" : commandWord);
        if (!ParseInstant(instantWord, event.instantMs) || !event.command || !extra.empty()) {
            err << "line " << number << ": expected \"<milliseconds> [take|correct|pause|stop|reset|clear]\", got \""
                << line << "\"\n";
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
    for (const Binding& binding : BindingsFor(dlg.Layout()))
        if (binding.kind == Exchange::Text) readouts[binding.member] = dlg.*binding.text;
    return readouts;
}

void PrintEvent(std::ostream& out, const Event& event, const SimulatedStopwatch& stopwatch, const Readouts& before,
                size_t messagesBefore) {
    out << "@" << event.instantMs << " " << event.command->name << "\n";
    out << "m_nCurLap=" << stopwatch.dlg.m_nCurLap << "\n";
    const auto& messages = stopwatch.platform.Messages();
    for (size_t i = messagesBefore; i < messages.size(); ++i)
        out << "message[" << Printable(messages[i].caption) << "]=" << Printable(messages[i].text) << "\n";
    for (const Binding& binding : BindingsFor(stopwatch.dlg.Layout())) {
        if (binding.kind != Exchange::Text) continue;
        const std::string& now = stopwatch.dlg.*binding.text;
        if (now != before.at(binding.member)) out << binding.member << "=" << Printable(now) << "\n";
    }
}

}  // namespace

int RunReplay(std::istream& in, std::ostream& out, std::ostream& err, const ReplayOptions& options) {
    std::vector<Event> events;
    if (!ParseEvents(in, err, events)) return 2;

    SimulatedStopwatch stopwatch;
    if (options.sessionStart) stopwatch.platform.SetLocalTime(*options.sessionStart);
    stopwatch.StartUp();
    Readouts readouts = TakeReadouts(stopwatch.dlg);
    for (const Event& event : events) {
        stopwatch.platform.AdvanceTo(event.instantMs);
        const size_t messagesBefore = stopwatch.platform.Messages().size();
        (stopwatch.dlg.*event.command->command)();
        PrintEvent(out, event, stopwatch, readouts, messagesBefore);
        readouts = TakeReadouts(stopwatch.dlg);
    }
    return 0;
}

}  // namespace lapwatch
