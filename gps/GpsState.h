#pragma once
// What the window's caption says of the receiver, after an en dash as a
// warning is: short, and the same text for as long as nothing changes.

#include <string>

namespace lapwatch {

enum class GpsStateKind { NoFix, Rate, LineSet, PortMissing, LineMissed, NoLine };

struct GpsState {
    GpsStateKind kind = GpsStateKind::NoFix;
    int value = 0;  // fixes a second (Rate), the port's number (PortMissing)

    bool operator==(const GpsState& other) const { return kind == other.kind && value == other.value; }
    bool operator!=(const GpsState& other) const { return !(*this == other); }
};

// "GPS 10 Hz", "GPS: kein Fix", "GPS: COM3 fehlt", "Linie gesetzt", "GPS: Linie verpasst",
// "keine Linie".
std::string GpsStateText(const GpsState& state);

}  // namespace lapwatch
