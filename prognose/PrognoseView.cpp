#include "prognose/PrognoseView.h"

#include <algorithm>

#include "base/Format.h"

namespace lapwatch {

const char kGpsOffText[] = "GPS aus";
const char kPrognoseCaption[] = "Prognose";
const char kPrognoseMenuText[] = "Prognose-Fenster";
const char kPrognoseOnTopText[] = "Immer im Vordergrund";

namespace {

constexpr char kSeparator[] = " \xB7 ";

// The decimal point of the digits above it and of the log; the trace may
// begin a few metres before the line.
std::string KilometresText(double metres) { return Format("%.2f km", std::max(metres, 0.0) / 1000.0); }

}  // namespace

bool operator==(const PrognoseView& a, const PrognoseView& b) {
    return a.digits == b.digits && a.band == b.band && a.word == b.word && a.line == b.line;
}

PrognoseView PrognoseViewOf(std::optional<double> delta, const char* lapName, double metresIntoLap,
                            const std::optional<GpsState>& gps) {
    PrognoseView view;
    view.digits = PrognoseText(delta);
    view.band = DeltaBandOf(delta);
    view.word = StyleOf(view.band).word;
    if (lapName) view.line = std::string(lapName) + kSeparator;
    view.line += gps ? GpsStateText(*gps) : kGpsOffText;
    if (delta) view.line += kSeparator + KilometresText(metresIntoLap);
    return view;
}

}  // namespace lapwatch
