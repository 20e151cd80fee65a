#pragma once
// What the Prognose window shows, decided here so that the window only paints
// it: the delta's digits, the colour band beside them, and a small line with
// the lap, the receiver's state and the distance into the lap.

#include <optional>
#include <string>

#include "prognose/LapDelta.h"

namespace lapwatch {

struct GpsState {
    bool on = false;  // a receiver is set in [gps]
    bool hasFix = false;
    int rateHz = 0;   // 0 before the rate is known
};

struct PrognoseView {
    std::string digits = "\x96";
    PrognoseBand band = PrognoseBand::None;
    std::string line;
};
bool operator==(const PrognoseView& a, const PrognoseView& b);
inline bool operator!=(const PrognoseView& a, const PrognoseView& b) { return !(a == b); }

// delta: the one to show, nothing without a reference, a fix or a
// confirmation lap; lapName: the running confirmation lap, or nullptr.
PrognoseView PrognoseViewOf(std::optional<double> delta, const char* lapName, double metresIntoLap,
                            const GpsState& gps);

// Texts of the line under the digits.
extern const char kGpsOffText[];
extern const char kGpsNoFixText[];

// The window's caption, the main window's system-menu item that opens it, and
// its own system-menu item that keeps it above every other window.
extern const char kPrognoseCaption[];
extern const char kPrognoseMenuText[];
extern const char kPrognoseOnTopText[];

}  // namespace lapwatch
