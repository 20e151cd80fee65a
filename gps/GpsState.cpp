/*
 * Turns a GpsState into the German caption text, from the state alone, so equal states read the
 * same. Most kinds have one phrase, some with the port number in it; Rate is pieced together by
 * RateText, which leaves out what there is nothing to tell about.
 */
#include "gps/GpsState.h"

#include "base/Format.h"

namespace lapwatch {
namespace {

const char* MakerName(ReceiverMaker maker) { return maker == ReceiverMaker::Ublox ? "u-blox" : "MediaTek"; }

// Nothing while the set-up runs or is off.
std::string SetupText(const GpsState& state) {
    switch (state.setup) {
    case SetupOutcome::Done:
        return Format("%s eingestellt", MakerName(state.maker));
    case SetupOutcome::Refused:
    case SetupOutcome::NoAnswer:
        return Format("%s nicht eingestellt", MakerName(state.maker));
    case SetupOutcome::Unknown:
        // The escape ends before the n, which is no hex digit; a letter from a to f there would be
        // read into it.
        return "Empf\xE4nger unbekannt";
    case SetupOutcome::Off:
    case SetupOutcome::Running:
        break;
    }
    return "";
}

std::string RateText(const GpsState& state) {
    // With value 5, foundBaud 0 and setup Unknown, the baud piece is left out and the text is "GPS
    // 5 Hz · Empfänger unbekannt".
    std::string text = Format("GPS %d Hz", state.value);
    if (state.foundBaud != 0) text += Format(" \xB7 %d Bd", state.foundBaud);
    const std::string setup = SetupText(state);
    if (!setup.empty()) text += " \xB7 " + setup;
    return text;
}

}  // namespace

std::string GpsStateText(const GpsState& state) {
    switch (state.kind) {
    case GpsStateKind::Opening:
        return Format("GPS: warte auf COM%d", state.value);
    case GpsStateKind::PortMissing:
        return Format("GPS: COM%d fehlt", state.value);
    case GpsStateKind::PortTaken:
        return Format("GPS: COM%d belegt", state.value);
    case GpsStateKind::Silent:
        return Format("GPS: COM%d stumm", state.value);
    case GpsStateKind::NotNmea:
        return "GPS: kein NMEA, suche Baudrate";
    case GpsStateKind::Rate:
        return RateText(state);
    case GpsStateKind::LineSet:
        return "Linie gesetzt";
    case GpsStateKind::LineMissed:
        return "GPS: Linie verpasst";
    case GpsStateKind::NoLine:
        return "keine Linie";
    case GpsStateKind::NoFix:
        // Leaves the switch for the final return, which also covers a value outside the
        // enumerators.
        break;
    }
    return "GPS: kein Fix";
}

}  // namespace lapwatch
