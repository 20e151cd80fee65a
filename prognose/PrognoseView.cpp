#include "prognose/PrognoseView.h"

#include <algorithm>

#include "engine/Format.h"

namespace lapwatch {

const char kGpsOffText[] = "GPS aus";
const char kPrognoseCaption[] = "Prognose";
const char kPrognoseMenuText[] = "Prognose-Fenster";
const char kPrognoseOnTopText[] = "Immer im Vordergrund";

namespace {

constexpr char kSeparator[] = " \xB7 ";

// German decimal comma; the trace may begin a few metres before the line.
std::string KilometresText(double metres) {
    std::string text = Format("%.2f km", std::max(metres, 0.0) / 1000.0);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace

bool operator==(const PrognoseView& a, const PrognoseView& b) {
    return a.digits == b.digits && a.band == b.band && a.line == b.line;
}

PrognoseView PrognoseViewOf(std::optional<double> delta, const char* lapName, double metresIntoLap,
                            const std::optional<GpsState>& gps) {
    PrognoseView view;
    view.digits = PrognoseText(delta);
    view.band = PrognoseBandOf(delta);
    if (lapName) view.line = std::string(lapName) + kSeparator;
    view.line += gps ? GpsStateText(*gps) : kGpsOffText;
    if (delta) view.line += kSeparator + KilometresText(metresIntoLap);
    return view;
}

}  // namespace lapwatch
