#include "gps/GpsSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "base/Format.h"

namespace lapwatch {

const char kGpsSection[] = "gps";

constexpr GpsSettingKey kGpsSettingKeys[kGpsSettingCount] = {
    {"port", "", 1, 256},        {"baud", "9600", 1200, 921600}, {"line", "", 0, 0},
    {"take", "1", 0, 1},         {"fuelcrossings", "1", 0, 3},   {"guard", "30", 2, 600},
    {"setup", "0", 0, 1},
};
static_assert(kGpsSettingKeys[kGpsSettingCount - 1].name != nullptr);

namespace {

// A whole number and nothing else; out of range is wrong too.
bool ReadWhole(const std::string& text, const GpsSettingKey& key, int& value) {
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int number = std::atoi(text.c_str());
    if (number < key.min || number > key.max) return false;
    value = number;
    return true;
}

// "COM3", in any case.
bool ReadPort(const std::string& text, int& port) {
    if (text.size() < 4 || (text[0] != 'C' && text[0] != 'c') || (text[1] != 'O' && text[1] != 'o') ||
        (text[2] != 'M' && text[2] != 'm'))
        return false;
    return ReadWhole(text.substr(3), kGpsSettingKeys[kGpsPort], port);
}

bool ReadDegrees(const std::string& text, double limit, double& degrees) {
    if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string::npos) return false;
    char* end = nullptr;
    degrees = std::strtod(text.c_str(), &end);
    return *end == '\0' && degrees >= -limit && degrees <= limit;
}

// Two points given as four numbers.
bool ReadLine(const std::string& text, TimingLineEnds& line) {
    std::string parts[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) return false;
        parts[i] = text.substr(start, comma - start);
        while (!parts[i].empty() && parts[i].front() == ' ') parts[i].erase(0, 1);
        while (!parts[i].empty() && parts[i].back() == ' ') parts[i].pop_back();
        start = comma + 1;
    }
    return ReadDegrees(parts[0], 90.0, line.end1.latitude) && ReadDegrees(parts[1], 180.0, line.end1.longitude) &&
           ReadDegrees(parts[2], 90.0, line.end2.latitude) && ReadDegrees(parts[3], 180.0, line.end2.longitude);
}

// "12,5 m", with the German decimal comma.
std::string MetresText(double metres) {
    std::string text = Format("%.1f m", metres);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

const char kLineSetByPress[] = "Der erste Tastendruck mit GPS-Fix setzt die Linie.";

void ReadLineKey(const std::string& text, GpsSettings& settings, std::vector<GpsSettingProblem>& problems) {
    if (text.empty()) return;
    const char* key = kGpsSettingKeys[kGpsLine].name;
    TimingLineEnds line;
    if (!ReadLine(text, line))
        problems.push_back({key, text, std::string("Erwartet: Breite1,L\xE4nge1,Breite2,L\xE4nge2 in Grad mit Punkt. ") +
                                           kLineSetByPress});
    else if (!IsLineLengthPossible(line))
        problems.push_back({key, text,
                            Format("Die Linie ist %s lang, erlaubt sind %.0f bis %.0f m. %s",
                                   MetresText(LineLengthMetres(line)).c_str(), kShortestLineMetres,
                                   kLongestLineMetres, kLineSetByPress)});
    else
        settings.line = line;
}

}  // namespace

GpsSettings ReadGpsSettings(const std::function<std::string(const char* key)>& read,
                            std::vector<GpsSettingProblem>& problems, bool recordedDrive) {
    GpsSettings settings;
    const std::string port = read(kGpsSettingKeys[kGpsPort].name);
    bool portWrong = false;
    if (recordedDrive) {
        settings.port = kRecordedDrive;
    } else if (port.empty()) {
        return settings;
    } else if (!ReadPort(port, settings.port)) {
        problems.push_back({kGpsSettingKeys[kGpsPort].name, port, "Erlaubt sind COM1 bis COM256. GPS bleibt aus."});
        portWrong = true;
    }
    int take = 1;
    int setup = 0;
    const struct {
        GpsSettingIndex index;
        int* member;
        const char* instead;
    } numbers[] = {
        {kGpsBaud, &settings.baud, "Erlaubt sind 1200 bis 921600. Es gilt 9600."},
        {kGpsTake, &take, "Erlaubt sind 0 und 1. Es gilt 1."},
        {kGpsFuelCrossings, &settings.fuelCrossings, "Erlaubt sind 0 bis 3. Es gilt 1."},
        {kGpsGuard, &settings.guardSeconds, "Erlaubt sind 2 bis 600 Sekunden. Es gilt 30."},
        {kGpsSetup, &setup, "Erlaubt sind 0 und 1. Es gilt 0."},
    };
    for (const auto& number : numbers) {
        const GpsSettingKey& key = kGpsSettingKeys[number.index];
        const std::string value = read(key.name);
        if (!value.empty() && !ReadWhole(value, key, *number.member)) problems.push_back({key.name, value, number.instead});
    }
    settings.take = take == 1;
    settings.setup = setup == 1;
    ReadLineKey(read(kGpsSettingKeys[kGpsLine].name), settings, problems);
    if (portWrong) return GpsSettings{};
    return settings;
}

std::string GpsSettingProblemsText(const std::vector<GpsSettingProblem>& problems, const char* fileName) {
    std::string text = problems.size() == 1 ? "Ung\xFCltiger INI-Eintrag:" : "Ung\xFCltige INI-Eintr\xE4ge:";
    for (const GpsSettingProblem& problem : problems)
        text += Format("\n\n%s, [%s] %s=%s\n%s", fileName, kGpsSection, problem.key.c_str(), problem.value.c_str(),
                       problem.instead.c_str());
    return text;
}

double LineLengthMetres(const TimingLineEnds& line) {
    const LocalProjection projection(line.end1);
    return Length(projection.ToLocal(line.end2));
}

bool IsLineLengthPossible(const TimingLineEnds& line) {
    const double metres = LineLengthMetres(line);
    return metres >= kShortestLineMetres && metres <= kLongestLineMetres;
}

std::string LineText(const TimingLineEnds& line) {
    return Format("%.7f,%.7f,%.7f,%.7f", line.end1.latitude, line.end1.longitude, line.end2.latitude,
                  line.end2.longitude);
}

}  // namespace lapwatch
