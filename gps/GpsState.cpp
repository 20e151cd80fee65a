#include "gps/GpsState.h"

#include "engine/Format.h"

namespace lapwatch {

std::string GpsStateText(const GpsState& state) {
    switch (state.kind) {
    case GpsStateKind::Rate:
        return Format("GPS %d Hz", state.value);
    case GpsStateKind::LineSet:
        return "Linie gesetzt";
    case GpsStateKind::PortMissing:
        return Format("GPS: COM%d fehlt", state.value);
    case GpsStateKind::LineMissed:
        return "GPS: Linie verpasst";
    case GpsStateKind::NoLine:
        return "keine Linie";
    case GpsStateKind::NoFix:
        break;
    }
    return "GPS: kein Fix";
}

}  // namespace lapwatch
