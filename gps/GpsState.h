#pragma once
// What the window's caption says of the receiver, after an en dash as a
// warning is: short, and the same text for as long as nothing changes.

#include <string>

#include "gps/ReceiverSetup.h"

namespace lapwatch {

enum class GpsStateKind { Opening, PortMissing, PortTaken, Silent, NotNmea, NoFix, Rate, LineSet, LineMissed, NoLine };

struct GpsState {
    GpsStateKind kind = GpsStateKind::NoFix;
    int value = 0;  // fixes a second (Rate), the port's number (Opening, PortMissing, PortTaken, Silent)
    int foundBaud = 0;  // Rate: the rate the reader found, when it is not baud=
    SetupOutcome setup = SetupOutcome::Off;  // Rate
    ReceiverMaker maker = ReceiverMaker::Unknown;

    bool operator==(const GpsState& other) const {
        return kind == other.kind && value == other.value && foundBaud == other.foundBaud &&
               setup == other.setup && maker == other.maker;
    }
    bool operator!=(const GpsState& other) const { return !(*this == other); }
};

// "GPS: warte auf COM3", "GPS: COM3 fehlt", "GPS: COM3 belegt", "GPS: COM3 stumm",
// "GPS: kein NMEA, suche Baudrate", "GPS: kein Fix", "GPS 10 Hz" (with the rate
// found and the set-up's outcome: "GPS 10 Hz \xB7 38400 Bd \xB7 u-blox eingestellt"),
// "Linie gesetzt", "GPS: Linie verpasst", "keine Linie".
std::string GpsStateText(const GpsState& state);

}  // namespace lapwatch
