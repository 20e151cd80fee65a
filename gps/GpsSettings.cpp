/*
 * Turns the text of the GPS keys into a GpsSettings and gathers a problem entry for each value it
 * refuses, instead of stopping at the first. ReadGpsSettings settles the port before the rest,
 * since it decides whether the other keys matter; numbers go through ReadNumberKey and the timing
 * line through ReadLineKey. Both write their result only once a value is accepted, so a refused
 * one leaves the default. LineText writes a line in the form ReadLine parses.
 */
#include "gps/GpsSettings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/Format.h"

namespace lapwatch {
namespace {

bool ReadDegrees(const std::string& text, double limit, double& degrees) {
    // strtod alone would also take leading blanks, exponents, hex, inf and nan; this set of
    // characters shuts them out.
    if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string::npos) return false;
    char* end = nullptr;
    degrees = std::strtod(text.c_str(), &end);
    // Text such as 1.2.3 gets past the character check, but strtod stops at the second point, so
    // end is not at the terminator and the value is refused.
    return *end == '\0' && degrees >= -limit && degrees <= limit;
}

// Two points given as four numbers.
bool ReadLine(const std::string& text, TimingLineEnds& line) {
    std::string parts[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth part runs to the end of the text, so a fifth number leaves a comma in it,
        // which ReadDegrees refuses. Fewer than three commas fail here.
        const size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) return false;
        parts[i] = text.substr(start, comma - start);
        while (!parts[i].empty() && parts[i].front() == ' ') parts[i].erase(0, 1);
        while (!parts[i].empty() && parts[i].back() == ' ') parts[i].pop_back();
        start = comma + 1;
    }
    // A failure part way leaves the earlier coordinates already written, so the caller may use
    // line only on true.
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
    const char* key = kSettingKeys[kGpsLine].name;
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

// A wrong number leaves the default in force, a wrong port GPS off.
std::string WhatHoldsInstead(const SettingKey& key) {
    return RangeText(key) + (key.fallback[0] ? Format(" Es gilt %s.", key.fallback) : " GPS bleibt aus.");
}

// A key's number read into its member; an absent key leaves the default.
void ReadNumberKey(SettingId id, const std::function<std::string(const char* key)>& read, int& member,
                   std::vector<GpsSettingProblem>& problems) {
    const SettingKey& key = kSettingKeys[id];
    const std::string value = read(key.name);
    if (value.empty()) return;
    if (const std::optional<int> number = AcceptedNumber(key, value))
        member = *number;
    else
        problems.push_back({key.name, value, WhatHoldsInstead(key)});
}

}  // namespace

GpsSettings ReadGpsSettings(const std::function<std::string(const char* key)>& read,
                            std::vector<GpsSettingProblem>& problems, bool recordedDrive) {
    GpsSettings settings;
    if (recordedDrive) {
        // The constant is -1, not 0, so On() holds and the port key is not read.
        settings.port = kRecordedDrive;
    } else if (read(kSettingKeys[kGpsPort].name).empty()) {
        return settings;
    } else {
        ReadNumberKey(kGpsPort, read, settings.port, problems);
    }
    // A refused port leaves settings.port at 0, so On() is false here.
    const bool portWrong = !settings.On();
    // ReadNumberKey fills an int, so both flags pass through one, starting from their defaults in
    // case the key is absent or refused.
    int take = settings.take ? 1 : 0;
    int setup = settings.setup ? 1 : 0;
    ReadNumberKey(kGpsBaud, read, settings.baud, problems);
    ReadNumberKey(kGpsTake, read, take, problems);
    ReadNumberKey(kGpsFuelCrossings, read, settings.fuelCrossings, problems);
    ReadNumberKey(kGpsGuard, read, settings.guardSeconds, problems);
    ReadNumberKey(kGpsSetup, read, setup, problems);
    settings.take = take == 1;
    settings.setup = setup == 1;
    ReadLineKey(read(kSettingKeys[kGpsLine].name), settings, problems);
    if (portWrong) return GpsSettings{};
    return settings;
}

std::string GpsSettingProblemsText(const std::vector<GpsSettingProblem>& problems, const char* fileName) {
    return SettingProblemsText(kGpsSection, problems, fileName);
}

double LineLengthMetres(const TimingLineEnds& line) {
    // With end1 as the origin, its own local position is zero and the vector to end2 is the whole
    // line.
    const LocalProjection projection(line.end1);
    return Length(projection.ToLocal(line.end2));
}

bool IsLineLengthPossible(const TimingLineEnds& line) {
    const double metres = LineLengthMetres(line);
    // Both limits are included; two equal ends measure 0 m and are refused.
    return metres >= kShortestLineMetres && metres <= kLongestLineMetres;
}

std::string LineText(const TimingLineEnds& line) {
    return Format("%.7f,%.7f,%.7f,%.7f", line.end1.latitude, line.end1.longitude, line.end2.latitude,
                  line.end2.longitude);
}

}  // namespace lapwatch
