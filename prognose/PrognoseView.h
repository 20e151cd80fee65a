#pragma once
// What the Prognose window shows, decided here so that the window only paints
// it: the delta's digits, the colour band behind them, the word that says the
// direction without colour, and a small line with the lap, the receiver's
// state and the distance into the lap.

#include <optional>
#include <string>

#include "gps/GpsState.h"
#include "prognose/DeltaBand.h"
#include "prognose/LapDelta.h"

namespace lapwatch {

struct PrognoseView {
    std::string digits = "\x96";
    DeltaBand band = DeltaBand::None;
    std::string word;
    std::string line;
};
bool operator==(const PrognoseView& a, const PrognoseView& b);
inline bool operator!=(const PrognoseView& a, const PrognoseView& b) { return !(a == b); }

// delta: the one to show, nothing without a reference, a fix or a
// confirmation lap; lapName: the running confirmation lap, or nullptr; gps:
// the receiver's state as the caption says it, nothing without [gps].
PrognoseView PrognoseViewOf(std::optional<double> delta, const char* lapName, double metresIntoLap,
                            const std::optional<GpsState>& gps);

// The line's word for a stopwatch without a receiver.
extern const char kGpsOffText[];

// The window's caption, the main window's system-menu item that opens it, and
// its own system-menu item that keeps it above every other window.
extern const char kPrognoseCaption[];
extern const char kPrognoseMenuText[];
extern const char kPrognoseOnTopText[];

}  // namespace lapwatch
