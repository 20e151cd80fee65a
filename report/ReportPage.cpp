/*
 * Writes the German HTML page of a session log to a stream, section by section. WriteReportPage
 * sends the style sheet and then runs kPageSections in order; WriteSessions in turn runs
 * kSessionParts for each session, newest first. The contexts handed along only refer to the log,
 * the drives and the maps, which must outlive the writing. Times stay integer hundredths of a
 * second and penalties integer tenths until they are printed. A session's number is its index in
 * the log plus one, so the sections agree on it. The markup repeats the style sheet's class names
 * as literals, so both have to change together.
 */
#include "report/ReportPage.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "base/Format.h"
#include "prognose/DeltaBand.h"
#include "report/DriveMapPage.h"
#include "report/Html.h"

namespace lapwatch {

namespace {

// Nothing is loaded and nothing runs, even if markup should ever slip through.
const char kPageStart[] =
    "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>RQZ-Auswertung</title>\n<style>\n"
    "@page { size: A4; margin: 14mm; }\n"
    "body { font-family: 'Liberation Sans', Arial, sans-serif; color: #111; max-width: 180mm; margin: 1em auto;"
    " padding: 0 1em; -webkit-print-color-adjust: exact; print-color-adjust: exact; }\n"
    "h1 { font-size: 1.6em; margin-bottom: 0.2em; } h2 { font-size: 1.25em; margin-top: 1.6em; }"
    " h3 { font-size: 1.05em; margin: 0 0 0.3em; }\n"
    "h2, h3 { break-after: avoid; }\n"
    "table { border-collapse: collapse; margin: 0.4em 0; font-size: 0.9em; }\n"
    "th, td { border-bottom: 1px solid #ccc; padding: 0.15em 0.6em; text-align: left; }\n"
    "td.zahl, th.zahl { text-align: right; font-variant-numeric: tabular-nums; }\n"
    "figure, table, svg, tr, .kopf { break-inside: avoid; }\n"
    "figure { margin: 0.6em 0; } figcaption { font-size: 0.85em; color: #333; }\n"
    "svg { display: block; width: 100%; height: auto; }\n"
    "svg text { font-family: 'Liberation Sans', Arial, sans-serif; font-size: 11px; fill: #222; }\n"
    ".sitzung { border-top: 2px solid #444; padding-top: 0.6em; margin-top: 1.2em; break-inside: avoid; }\n"
    ".diagramm { max-width: 125mm; }\n"
    ".genau { stroke: #222; stroke-width: 2; } .achse { stroke: #222; stroke-width: 1; }\n"
    ".raster { stroke: #bbb; stroke-width: 0.5; } .trennung { stroke: #888; stroke-dasharray: 3 3; }\n"
    ".linie { fill: none; stroke: #1565c0; stroke-width: 1.5; } .punkt { fill: #1565c0; }\n"
    ".zustand { font-weight: bold; } .offen { color: #b45309; }\n"
    ".warnung { color: #b45309; font-weight: bold; }\n"
    ".legende span { display: inline-block; width: 0.8em; height: 0.8em; margin: 0 0.3em 0 0.8em;"
    " vertical-align: -0.05em; background: currentColor; }\n"
    "table.gleichmaessigkeit td { white-space: nowrap; }\n"
    ".karte { max-width: 170mm; }\n"
    ".strecke { fill: none; stroke: #bbb; stroke-width: 1.2; stroke-linejoin: round; }\n"
    ".runde { fill: none; stroke-width: 2.6; stroke-linecap: round; stroke-linejoin: round; }\n"
    ".ziellinie { stroke: #111; stroke-width: 3; } .norden polygon { fill: #222; }\n"
    "code { font-size: 0.85em; white-space: pre-wrap; word-break: break-all; }\n"
    "@media print { body { max-width: none; margin: 0; padding: 0; font-size: 10pt; } }\n";

// Closes the style element that kPageStart leaves open, so that the generated colour rules can
// stand between the two.
const char kHeadEnd[] = "</style>\n</head>\n<body>\n";

const char kPageEnd[] = "</body>\n</html>\n";

// The charts' two directions in the far bands' colours.
const struct {
    // Must match the names DeviationClass returns and those the charts' legends use; otherwise
    // bars and legend lose their colour.
    const char* cssClass;
    DeltaBand band;
} kDirections[] = {{"schnell", DeltaBand::FasterFar}, {"langsam", DeltaBand::SlowerFar}};

// The delta's colours are the Prognose window's: the map's stretches and
// legend by band (stroke, and color for what is filled with currentColor),
// the charts by direction.
Markup DeltaBandStyleSheet() {
    Markup css;
    // Six digits with leading zeros are needed: 0x0000ff printed without them would be "#ff",
    // which is no CSS colour.
    for (const DeltaBandStyle& style : kDeltaBands)
        css += Markup::Format(".%s { stroke: #%06x; color: #%06x; }\n", Markup::Identifier(style.cssClass),
                              style.background, style.background);
    for (const auto& direction : kDirections) {
        const uint32_t colour = StyleOf(direction.band).background;
        css += Markup::Format(".%s { fill: #%06x; color: #%06x; }\n", Markup::Identifier(direction.cssClass), colour,
                              colour);
    }
    return css;
}

// Shown where the log has no value, so that a missing time is not taken for a time of zero.
const char kNoValue[] = "\xE2\x80\x93";  // en dash, UTF-8

// ---- numbers as the log writes them ----

std::string LapTimeText(int hundredths) {
    // A minute is 6000 hundredths: 8345 gives 1 minute, 83 % 60 = 23 seconds and 45 hundredths.
    return TimeText(hundredths / 6000, (hundredths / 100) % 60, hundredths % 100);
}

// Needs a value of zero or more, which the log's unsigned penalty format ensures: 85 gives "8.5",
// but -5 would give "0.-5".
std::string PenaltyText(int tenths) { return Format("%d.%d", tenths / 10, tenths % 10); }

// Takes a double because a mean need not be a whole hundredth: 100 hundredths over three laps are
// 33.33 and print as "0.33".
std::string SecondsText(double hundredths) { return Format("%.2f", hundredths / 100.0); }

// The deviation is lap time minus set time, so above zero is slow. An exact lap has a class of its
// own, since neither direction's colour fits it.
Markup DeviationClass(int deviation) {
    return deviation > 0 ? Markup("langsam") : deviation < 0 ? Markup("schnell") : Markup("genau");
}

// A header with hour or minute -1, or a day or month out of range, gives the words instead of a
// date. The year is not part of that check and is printed as the header has it.
Markup DateText(const LoggedSession& session) {
    const LocalDateTime& at = session.start;
    if (!session.HasKnownStart()) return "Datum unbekannt";
    return Markup::Format("%02d.%02d.%d, %02d:%02d Uhr", at.day, at.month, at.year, at.hour, at.minute);
}

// Two lines under a point: the day, and the time that tells the sessions of a day apart.
Markup ShortDateLines(const LoggedSession& session, double x) {
    // Both tspans repeat x, because the second would otherwise go on to the right of the first;
    // its dy then moves it 13 units down.
    const Markup line = "<tspan x=\"" + Coordinate(x) + "\"";
    if (!session.HasKnownStart()) return line + ">?</tspan>";
    const LocalDateTime& at = session.start;
    return line + Markup::Format(">%02d.%02d.%02d</tspan>", at.day, at.month, at.year % 100) + line +
           Markup::Format(" dy=\"13\">%02d:%02d</tspan>", at.hour, at.minute);
}

// "Einführungsrunde" from "Einführungsrunde: ", in Windows-1252.
std::string SegmentName(int number) {
    // A label without a colon is kept whole, since substr with npos runs to the end. The result is
    // still Windows-1252; the callers hand it to Html::Text, as they do the log's summary values
    // and unread lines.
    std::string_view label = SegmentNo(number).logLabel;
    label = label.substr(0, label.find(':'));
    return std::string(label);
}

// Only exactly one takes the singular, so zero reads "0 Sitzungen".
Markup CountText(long count, const Markup& one, const Markup& many) {
    return Markup::Format("%ld ", count) + (count == 1 ? one : many);
}

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is at least the value and the floor.
int ScaleTop(long value, int floor) {
    // The steps are ten times 1, 2, 2.5 and 5, which keeps 2.5 a whole number and makes 10 the
    // smallest result. A value of 85 fails at 10 to 50 and gives 100 in the next round; 230 gives
    // 250. The largest deviation the log reader accepts, 999999999, gives 1000000000, which still
    // fits an int.
    static const int kSteps[] = {10, 20, 25, 50};
    for (long power = 1;; power *= 10)
        for (int step : kSteps)
            if (step * power >= std::max<long>(value, floor)) return static_cast<int>(step * power);
}

// ---- the parts of one session ----

struct SessionContext {
    const LoggedSession& session;
    long number;  // 1 for the first session in the file
    // Refers to an element of the vector in WriteSessions, so the context must not be kept beyond
    // the loop there.
    const std::optional<DriveMap>& map;  // where the receiver's record covers the session
};

// Timed with a receiver: its drive is in the record, or a press is marked in
// its log (a session whose every segment a crossing took has no mark).
bool IsGpsSession(const SessionContext& context) {
    // A map alone settles it; the marks are searched only in a session without one.
    return context.map || std::any_of(context.session.segments.begin(), context.session.segments.end(),
                                      [](const std::optional<LoggedSegment>& segment) {
                                          return segment && segment->byPress;
                                      });
}

void WriteSessionHeading(Html& html, const SessionContext& context) {
    const LoggedSession& session = context.session;
    html << "<div class=\"kopf\"><h3>Sitzung " << context.number << ": " << DateText(session) << "</h3>\n"
         << "<p class=\"zustand";
    // The class attribute is still open at this point. Each case has to close it, and the two
    // unfinished ends first add the class that colours them.
    switch (session.end) {
    case SessionEnd::Complete:
        html << "\">Vollst\xC3\xA4ndig";
        break;
    case SessionEnd::Abandoned:
        html << " offen\">Nicht beendet";
        break;
    case SessionEnd::CutOff:
        html << " offen\">Nicht beendet, das Log endet hier";
        break;
    }
    if (session.end != SessionEnd::Complete) {
        // This is the highest segment with a line, so earlier ones may still be missing from the
        // table. With none, LastSegment returns 0, which SegmentName must not be given.
        const int last = session.LastSegment();
        html << (last == 0 ? Markup(" (keine Zeit genommen)") : Markup(" (Zeiten bis "));
        if (last != 0) html.Text(SegmentName(last)) << ")";
    }
    html << "</p></div>\n";
}

// Both branches write three cells, for time, deviation and penalty, to stay in step with the
// table's header.
void WriteSegmentCells(Html& html, int number, const LoggedSegment& segment) {
    html << "<td class=\"zahl\">" << AsText(LapTimeText(segment.hundredths));
    // The parser appends each time that is taken back, so these run from oldest to newest: lines
    // of 90.00, 91.00 and 92.00 seconds show the last as the time and then the first two in that
    // order.
    for (int earlier : segment.replaced) html << " <small>(korrigiert, zuvor " << AsText(LapTimeText(earlier)) << ")</small>";
    html << "</td>";
    // Other segments carry no evaluation in the log and keep the default 0, which would read here
    // as a perfectly exact lap.
    if (SegmentNo(number).kind == SegmentKind::Confirmation)
        html << "<td class=\"zahl " << DeviationClass(segment.deviation) << "\">" << AsText(SignedHundredthsText(segment.deviation))
             << "</td><td class=\"zahl\">" << AsText(PenaltyText(segment.penaltyTenths)) << "</td>";
    else
        html << "<td></td><td></td>";
}

// In a GPS session, what took each segment's time: a press or the crossing.
void WriteSourceCell(Html& html, const std::optional<LoggedSegment>& segment) {
    // A segment without a mark counts as taken by the crossing. That holds only in a GPS session,
    // as a session timed by hand has no marks either, so the caller decides whether the cell is
    // written. A segment without a line gets an empty cell, which keeps the row complete.
    html << "<td class=\"quelle\">" << (!segment ? Markup() : segment->byPress ? Markup("Taste") : Markup("GPS"))
         << "</td>";
}

// Writes four cells, or five with the source. The missing-time branch has to fill the same columns
// as WriteSegmentCells.
void WriteSegmentRow(Html& html, int number, const std::optional<LoggedSegment>& segment, bool gps) {
    html << "<tr><td>";
    html.Text(SegmentName(number)) << "</td>";
    if (segment)
        WriteSegmentCells(html, number, *segment);
    else
        html << "<td class=\"zahl\">" << kNoValue << "</td><td></td><td></td>";
    if (gps) WriteSourceCell(html, segment);
    html << "</tr>\n";
}

void WriteSegmentTable(Html& html, const SessionContext& context) {
    // Decided once for the whole table, so that the header and the rows agree on whether there is
    // a fifth column.
    const bool gps = IsGpsSession(context);
    html << "<table class=\"segmente\"><thead><tr><th>Segment</th><th class=\"zahl\">Zeit</th>"
            "<th class=\"zahl\">Abweichung (Sek.)</th><th class=\"zahl\">Strafpunkte</th>"
         << (gps ? Markup("<th>Genommen von</th>") : Markup()) << "</tr></thead><tbody>\n";
    // Segments without a line get a row too, so the tables of different sessions have the same
    // rows in the same places.
    for (int number = 1; number <= kSegmentCount; ++number)
        WriteSegmentRow(html, number, context.session.Segment(number), gps);
    html << "</tbody></table>\n";
}

// ---- the bar chart of the six deviations ----

// Plot area of the chart, in its own units.
constexpr double kBarLeft = 112;
constexpr double kBarRight = 470;
constexpr double kBarZero = 100;
constexpr double kBarHalfHeight = 75;
constexpr double kBarWidth = 34;
// One slot per lap: 358 units shared by six laps are about 59.7 each, which leaves room around a
// bar of 34.
constexpr double kBarSlot = (kBarRight - kBarLeft) / kConfirmationLapCount;
// A bar's value stands this far beyond its end; the lap names come a line
// below the lowest a value can stand, so that a bar to the bottom of its
// scale writes over no name.
constexpr double kValueGap = 12;
constexpr double kTextLine = 16;
// 100 + 75 + 12 + 16 = 203. The lowest value text stands at 187, one line above the names.
constexpr double kLapLabelsY = kBarZero + kBarHalfHeight + kValueGap + kTextLine;
// Room for the names, the set times one line below them and a margin: 203 + 16 + 8 = 227.
constexpr double kDeviationChartHeight = kLapLabelsY + kTextLine + 8;

// The lap is an index from 0 into kConfirmationLaps, not a segment number. The half slot moves
// from the slot's edge to its middle, so lap 0 stands at about 141.8.
double SlotCentre(int lap) { return kBarLeft + kBarSlot * (lap + 0.5); }

// The top must not be zero, since the positions are divided by it; ScaleTop with a floor of 10
// sees to that.
void WriteDeviationScale(Html& html, int top) {
    const int ticks[] = {top, top / 2, 0, -top / 2, -top};
    for (int tick : ticks) {
        // SVG counts y downwards, so slower laps lie above the zero line: the top tick is at 100 -
        // 75 = 25, the bottom one at 175. A halved odd top such as 25 gives 12, and the line is
        // placed by that same 12, so line and label agree.
        const Markup y = Coordinate(kBarZero - kBarHalfHeight * tick / top);
        html << "<line class=\"" << (tick == 0 ? Markup("achse") : Markup("raster")) << "\" x1=\"" << Coordinate(kBarLeft)
             << "\" x2=\"" << Coordinate(kBarRight) << "\" y1=\"" << y << "\" y2=\"" << y << "\"/>"
             << "<text x=\"" << Coordinate(kBarLeft - 6) << "\" y=\"" << y
             << "\" dy=\"4\" text-anchor=\"end\">" << AsText(tick == 0 ? std::string("0") : SignedHundredthsText(tick))
             << "</text>\n";
    }
    html << "<text x=\"4\" y=\"12\">Abweichung in Sek.</text>"
            "<text x=\"4\" y=\"" << Coordinate(kBarZero - kBarHalfHeight * 0.75 + 4) << "\" class=\"langsam\">langsamer</text>"
            "<text x=\"4\" y=\"" << Coordinate(kBarZero + kBarHalfHeight * 0.75 + 4) << "\" class=\"schnell\">schneller</text>\n";
}

void WriteDeviationBar(Html& html, int lap, const LoggedSegment& segment, int top) {
    // With a top of 100, a deviation of 85 gives a height of 63.75. A slow lap's rectangle then
    // starts at 36.25 and ends on the zero line, while a fast lap's starts on the zero line at 100
    // and hangs down, because a rectangle's height cannot be negative.
    const double height = kBarHalfHeight * std::abs(segment.deviation) / top;
    const double y = segment.deviation > 0 ? kBarZero - height : kBarZero;
    const double x = SlotCentre(lap) - kBarWidth / 2;
    const PageText text = AsText(SignedHundredthsText(segment.deviation));
    html << "<rect class=\"balken " << DeviationClass(segment.deviation) << "\" data-runde=\""
         << Markup::Identifier(kConfirmationLaps[lap].name) << "\" data-abweichung=\"" << long{segment.deviation} << "\" x=\""
         << Coordinate(x) << "\" y=\"" << Coordinate(y) << "\" width=\"" << Coordinate(kBarWidth) << "\" height=\""
         << Coordinate(height) << "\"><title>" << AsText(kConfirmationLaps[lap].name) << ": " << text << " Sek., "
         << AsText(PenaltyText(segment.penaltyTenths)) << " Pkt.</title></rect>";
    // A bar of height zero would not be seen, so an exact lap gets a thick line on the axis.
    if (segment.deviation == 0)
        html << "<line class=\"genau\" x1=\"" << Coordinate(x) << "\" x2=\"" << Coordinate(x + kBarWidth) << "\" y1=\""
             << Coordinate(kBarZero) << "\" y2=\"" << Coordinate(kBarZero) << "\"/>";
    // The text stands beyond the bar's free end: 4 units above a slow bar, kValueGap below a fast
    // one. An exact lap counts as the latter, with its value at 112.
    const double labelY = segment.deviation > 0 ? y - 4 : y + height + kValueGap;
    html << "<text x=\"" << Coordinate(SlotCentre(lap)) << "\" y=\"" << Coordinate(labelY)
         << "\" text-anchor=\"middle\">" << text << "</text>\n";
}

// Under each half: the laps and the set time they confirm.
void WriteLapLabels(Html& html, const LoggedSession& session) {
    const double labelsY = kLapLabelsY;
    for (int lap = 0; lap < kConfirmationLapCount; ++lap)
        html << "<text x=\"" << Coordinate(SlotCentre(lap)) << "\" y=\"" << Coordinate(labelsY)
             << "\" text-anchor=\"middle\">" << AsText(kConfirmationLaps[lap].name) << "</text>";
    for (int half = 0; half < 2; ++half) {
        // The first lap of a half, index 0 or 3, names the segment of the set time, which the
        // other laps of that half share.
        const int setTimeSegment = kConfirmationLaps[half * kConfirmationLapsPerHalf].setLapSegment;
        const auto& setTime = session.Segment(setTimeSegment);
        // Adding 1 picks the middle one of the half's three laps, which centres the text under
        // them.
        html << "<text x=\"" << Coordinate(SlotCentre(half * kConfirmationLapsPerHalf + 1)) << "\" y=\""
             << Coordinate(labelsY + kTextLine) << "\" text-anchor=\"middle\">";
        html.Text(SegmentName(setTimeSegment)) << ": ";
        if (setTime)
            html << AsText(LapTimeText(setTime->hundredths));
        else
            html << kNoValue;
        html << "</text>";
    }
    // The border between the third and the fourth slot, at 112 + 3 * 59.67 = 291, halfway across
    // the plot.
    const Markup middle = Coordinate(kBarLeft + kBarSlot * kConfirmationLapsPerHalf);
    html << "<line class=\"trennung\" x1=\"" << middle << "\" x2=\"" << middle << "\" y1=\""
         << Coordinate(kBarZero - kBarHalfHeight) << "\" y2=\"" << Coordinate(labelsY + 18) << "\"/>\n";
}

void WriteDeviationChart(Html& html, const SessionContext& context) {
    const LoggedSession& session = context.session;
    // The largest deviation is found before anything is drawn, because the scale and the bars need
    // the same top.
    long largest = 0;
    for (const ConfirmationLapInfo& lap : kConfirmationLaps)
        if (const auto& segment = session.Segment(lap.segment)) largest = std::max<long>(largest, std::abs(segment->deviation));
    // The floor of 10 gives a session without laps, or with exact ones only, a scale of 0.10
    // seconds instead of a division by zero. It also keeps tiny deviations from filling the chart.
    const int top = ScaleTop(largest, 10);
    html << "<figure class=\"diagramm abweichungen\">"
            "<svg viewBox=\"0 0 480 " << Coordinate(kDeviationChartHeight)
         << "\" role=\"img\" aria-label=\"Abweichungen der Best\xC3\xA4tigungsrunden\">\n";
    WriteDeviationScale(html, top);
    // A lap without a time leaves its slot empty; the others do not move up, so a bar stays over
    // its name.
    for (int lap = 0; lap < kConfirmationLapCount; ++lap)
        if (const auto& segment = session.Segment(kConfirmationLaps[lap].segment))
            WriteDeviationBar(html, lap, *segment, top);
    WriteLapLabels(html, session);
    html << "</svg><figcaption class=\"legende\">Abweichung von der Setzzeit in Sekunden:"
            "<span class=\"schnell\"></span>schneller<span class=\"langsam\"></span>langsamer</figcaption></figure>\n";
}

struct SummaryRow {
    SummaryField field;
    const char* label;
};

// The order here is the order of the rows and does not depend on the order of the lines in the
// log.
const SummaryRow kSummaryRows[] = {
    {SummaryField::PenaltyTotal, "Strafpunkte Gesamt"},
    {SummaryField::DeviationTotal, "Zeitabweichung Gesamt"},
    {SummaryField::SessionTime, "Gesamtzeit"},
    {SummaryField::TimedAverage, "Durchschnitt"},
    {SummaryField::RoamingAverage, "Roaming-Durchschnitt"},
};

void WriteTotals(Html& html, const SessionContext& context) {
    html << "<table class=\"summe\"><tbody>\n";
    for (const SummaryRow& row : kSummaryRows) {
        // This is the text the log holds, not a sum worked out again from the segments. An
        // unfinished session usually shows dashes here, as its summary was not written.
        const auto& value = context.session.Summary(row.field);
        html << "<tr><th>" << AsText(row.label) << "</th><td class=\"zahl\">";
        if (value)
            html.Text(*value);
        else
            html << kNoValue;
        html << "</td></tr>\n";
    }
    html << "</tbody></table>\n";
}

// Where the receiver's record covers the session; nothing otherwise.
void WriteMap(Html& html, const SessionContext& context) {
    // The session's number goes along with the map.
    if (context.map) WriteDriveMap(html, *context.map, context.number);
}

// What a session shows, in order.
void (*const kSessionParts[])(Html&, const SessionContext&) = {
    WriteSessionHeading,
    WriteSegmentTable,
    WriteDeviationChart,
    WriteTotals,
    WriteMap,
};

// ---- the page's sections ----

struct PageContext {
    const SessionLog& log;
    // Null when there is no receiver's record; the sessions are then written without maps and
    // without the matching rule.
    const DriveRecord* drives;
};

void WriteOverview(Html& html, const PageContext& page) {
    const SessionLog& log = page.log;
    const long complete = std::count_if(log.sessions.begin(), log.sessions.end(),
                                        [](const LoggedSession& s) { return s.end == SessionEnd::Complete; });
    html << "<header><h1>RQZ-Auswertung</h1>\n<p>"
         << CountText(static_cast<long>(log.sessions.size()), "Sitzung", "Sitzungen") << " im Log, davon "
         << complete << " vollst\xC3\xA4ndig; die neueste zuerst.</p>\n";
    // The link's target is written by WriteUnreadLines under the same condition, so the two must
    // change together.
    if (log.unreadLineCount > 0)
        html << "<p class=\"warnung\"><a href=\"#nicht-erkannt\">"
             << CountText(log.unreadLineCount, "Zeile", "Zeilen") << " nicht erkannt</a></p>\n";
    html << "</header>\n";
}

// Each point's value stands over it while the points are far enough apart
// for the values not to touch; the hover title has it always.
constexpr size_t kMostValuesShown = 16;

// Complete sessions only: the others have no total.
void WriteTrend(Html& html, const PageContext& page) {
    const SessionLog& log = page.log;
    html << "<section id=\"verlauf\"><h2>Strafpunkte je Sitzung</h2>\n";
    // Indexes into log.sessions of the sessions that have a total. Below, i counts the points and
    // numbers[i] leads to the session; mixing them up would show another session's date and value.
    std::vector<long> numbers;
    long top = 0;
    for (size_t i = 0; i < log.sessions.size(); ++i) {
        if (!log.sessions[i].penaltyTotalTenths) continue;
        numbers.push_back(static_cast<long>(i));
        top = std::max<long>(top, *log.sessions[i].penaltyTotalTenths);
    }
    // Returning early has to close the section here. It also keeps the chart code from an empty
    // list, whose size minus one would wrap around.
    if (numbers.empty()) {
        html << "<p>Keine Sitzung mit Strafpunkte-Summe im Log.</p></section>\n";
        return;
    }
    // If the totals are all zero, this still gives 10, a scale up to 1.0 points, so yOf does not
    // divide by zero.
    const int scaleTop = ScaleTop(top, 10);
    // The points stand in from the axis, so that their values clear the scale's.
    constexpr double kLeft = 60, kRight = 660, kTop = 20, kBottom = 190, kInset = 30;
    // A single point goes to the middle, as size() - 1 would be a division by zero. Otherwise the
    // points spread from 90 to 630: three of them stand at 90, 360 and 630.
    const auto xOf = [&](size_t i) {
        return numbers.size() == 1 ? (kLeft + kRight) / 2
                                   : kLeft + kInset + (kRight - kLeft - 2 * kInset) * i / (numbers.size() - 1);
    };
    // Zero lies at 190 and the scale's top at 20; with a top of 100, a total of 85 tenths lies at
    // 190 - 144.5 = 45.5.
    const auto yOf = [&](long tenths) { return kBottom - (kBottom - kTop) * tenths / scaleTop; };
    html << "<figure class=\"verlauf\"><svg viewBox=\"0 0 700 245\" role=\"img\" "
            "aria-label=\"Strafpunkte je Sitzung\">\n";
    for (int tick : {scaleTop, scaleTop / 2, 0}) {
        const Markup y = Coordinate(yOf(tick));
        html << "<line class=\"" << (tick == 0 ? Markup("achse") : Markup("raster")) << "\" x1=\"" << Coordinate(kLeft) << "\" x2=\""
             << Coordinate(kRight) << "\" y1=\"" << y << "\" y2=\"" << y << "\"/><text x=\"" << Coordinate(kLeft - 6)
             << "\" y=\"" << y << "\" dy=\"4\" text-anchor=\"end\">" << AsText(PenaltyText(tick)) << "</text>\n";
    }
    html << "<text x=\"4\" y=\"12\">Pkt.</text>\n<polyline class=\"linie\" points=\"";
    for (size_t i = 0; i < numbers.size(); ++i)
        html << (i ? Markup(" ") : Markup()) << Coordinate(xOf(i)) << "," << Coordinate(yOf(*log.sessions[numbers[i]].penaltyTotalTenths));
    html << "\"/>\n";
    for (size_t i = 0; i < numbers.size(); ++i) {
        const LoggedSession& session = log.sessions[numbers[i]];
        // The number counts from 1 over the whole file, including sessions without a point, so it
        // matches the heading of the session further down.
        html << "<circle class=\"punkt\" cx=\"" << Coordinate(xOf(i)) << "\" cy=\""
             << Coordinate(yOf(*session.penaltyTotalTenths)) << "\" r=\"3\"><title>Sitzung " << numbers[i] + 1 << ", "
             << DateText(session) << ": " << AsText(PenaltyText(*session.penaltyTotalTenths)) << " Pkt.</title></circle>\n";
        // Sixteen points are still 540 / 15 = 36 units apart, enough for a short value.
        if (numbers.size() <= kMostValuesShown)
            html << "<text class=\"wert\" x=\"" << Coordinate(xOf(i)) << "\" y=\""
                 << Coordinate(yOf(*session.penaltyTotalTenths) - 7) << "\" text-anchor=\"middle\">"
                 << AsText(PenaltyText(*session.penaltyTotalTenths)) << "</text>\n";
    }
    // At most seven dates under the line, evenly spread.
    const size_t labels = std::min<size_t>(numbers.size(), 7);
    for (size_t k = 0; k < labels; ++k) {
        // Whole-number division picks existing points and includes the first and the last: 20
        // points give the indexes 0, 3, 6, 9, 12, 15 and 19. A single label is taken apart because
        // labels - 1 would be zero.
        const size_t i = labels == 1 ? 0 : k * (numbers.size() - 1) / (labels - 1);
        html << "<text x=\"" << Coordinate(xOf(i)) << "\" y=\"" << Coordinate(kBottom + 18)
             << "\" text-anchor=\"middle\">" << ShortDateLines(log.sessions[numbers[i]], xOf(i)) << "</text>";
    }
    html << "\n</svg><figcaption>Strafpunkte Gesamt der vollst\xC3\xA4ndigen Sitzungen, in der Reihenfolge des Logs "
            "(\xC3\xA4lteste links).</figcaption></figure>\n</section>\n";
}

// Reads the segment without testing it, so the lap must be one that has a time. The best and worst
// laps from SteadinessOf do, as long as its lap count is not zero.
PageText LapText(int lap, const LoggedSession& session) {
    return AsText(std::string(kConfirmationLaps[lap].name) + " " +
                  SignedHundredthsText(session.Segment(kConfirmationLaps[lap].segment)->deviation));
}

void WriteSteadinessCells(Html& html, const HalfSteadiness& half, const LoggedSession& session) {
    // Without laps there is nothing to divide by, and best and worst name no lap. Three cells are
    // written all the same to keep the columns.
    if (half.laps == 0) {
        html << "<td class=\"zahl\">" << kNoValue << "</td><td></td><td></td>";
        return;
    }
    // The cast keeps the fraction that a whole-number division would drop. Deviations of +85, -20
    // and 0 have the absolute sum 105 and the mean 35, shown as "0.35".
    html << "<td class=\"zahl\">" << AsText(SecondsText(static_cast<double>(half.absoluteSum) / half.laps)) << "</td><td>"
         << LapText(half.best, session) << "</td><td>" << LapText(half.worst, session) << "</td>";
}

void WriteSteadiness(Html& html, const PageContext& page) {
    const SessionLog& log = page.log;
    html << "<section id=\"gleichmaessigkeit\"><h2>Gleichm\xC3\xA4\xC3\x9Figkeit</h2>\n"
            "<p>Mittlere absolute Abweichung der Best\xC3\xA4tigungsrunden je H\xC3\xA4lfte in Sekunden, "
            "beste und schlechteste Runde.</p>\n"
            "<table class=\"gleichmaessigkeit\"><thead><tr><th rowspan=\"2\">Sitzung</th><th rowspan=\"2\">Datum</th>"
            "<th colspan=\"3\">1. H\xC3\xA4lfte (Setzzeit 1)</th><th colspan=\"3\">2. H\xC3\xA4lfte (Setzzeit 2)</th>"
            "</tr>\n<tr><th class=\"zahl\">\xC3\x98</th><th>beste</th><th>schlechteste</th>"
            "<th class=\"zahl\">\xC3\x98</th><th>beste</th><th>schlechteste</th></tr></thead><tbody>\n";
    // The test comes before the decrement, so the body sees the last index down to 0, and an empty
    // log runs no round. A condition of i >= 0 would hold forever on an unsigned index.
    for (size_t i = log.sessions.size(); i-- > 0;) {
        const LoggedSession& session = log.sessions[i];
        html << "<tr><td class=\"zahl\">" << static_cast<long>(i + 1) << "</td><td>" << DateText(session) << "</td>";
        for (int half = 0; half < 2; ++half) WriteSteadinessCells(html, SteadinessOf(session, half), session);
        html << "</tr>\n";
        // In a long table the output is flushed once per 256 rows, and at index 0 after the last
        // row.
        if (i % 256 == 0) html.Flush();
    }
    html << "</tbody></table>\n</section>\n";
}

// How the drives of the receiver's record were given to the sessions, as applied.
static_assert(kZoneStepMinutes == 15, "the page speaks of quarter hours");
// The limits are printed from the constants, so the text follows when they change. The quarter
// hours are fixed wording, which is why the assertion above stops the build if the step changes.
void WriteMatchingRule(Html& html) {
    html << "<p class=\"zuordnung\">Eine Fahrt aus " << AsText(kGpsRecordName)
         << " geh\xC3\xB6rt zu der Sitzung, deren Kopfzeile ihren Start zeigt: in einer Zeitzone ganzer "
            "oder Viertelstunden bis " << long{kFarthestZoneHours}
         << " Stunden von UTC, mit der Uhr des PCs bis " << long{kClockAllowanceMinutes}
         << " Minuten neben der GPS-Zeit (die Kopfzeile hat die Minute); und zu der Sitzung, deren Segmentzeiten "
            "sie am besten folgt, zu keiner zweiten.</p>\n";
}

void WriteSessions(Html& html, const PageContext& page) {
    const SessionLog& log = page.log;
    html << "<section id=\"sitzungen\"><h2>Sitzungen</h2>\n";
    if (log.sessions.empty()) html << "<p>Keine Sitzung im Log.</p>\n";
    if (page.drives) WriteMatchingRule(html);
    // The loop below uses one index for sessions and maps, so both branches have to give one entry
    // per session; without drives these are empty. The maps are worked out for the whole log at
    // once because a drive goes to one session only, which a session looked at alone could not
    // tell.
    const std::vector<std::optional<DriveMap>> maps =
        page.drives ? DriveMapsOf(log.sessions, page.drives->record, page.drives->line)
                    : std::vector<std::optional<DriveMap>>(log.sessions.size());
    for (size_t i = log.sessions.size(); i-- > 0;) {
        const SessionContext context{log.sessions[i], static_cast<long>(i + 1), maps[i]};
        html << "<article class=\"sitzung\" id=\"sitzung-" << context.number << "\" data-nummer=\"" << context.number
             << "\">\n";
        for (const auto part : kSessionParts) part(html, context);
        html << "</article>\n";
        // Flushes after each session, so that the output of a long log does not pile up until the
        // end.
        html.Flush();
    }
    html << "</section>\n";
}

void WriteUnreadLines(Html& html, const PageContext& page) {
    const SessionLog& log = page.log;
    if (log.unreadLineCount == 0) return;
    html << "<section id=\"nicht-erkannt\"><h2>" << CountText(log.unreadLineCount, "Zeile", "Zeilen")
         << " nicht erkannt</h2>\n<ul>\n";
    // These are the first unread lines in the order of the file, up to kUnreadSampleCount, while
    // the heading gives the full count.
    for (const UnreadLine& line : log.unreadSamples) {
        html << "<li>Zeile " << line.number << ": <code>";
        html.Text(line.text) << "</code></li>\n";
    }
    html << "</ul>\n";
    // With 25 unread lines and 20 samples, 5 are left to mention; with 20 or fewer nothing is
    // added.
    const long more = log.unreadLineCount - static_cast<long>(log.unreadSamples.size());
    if (more > 0) html << "<p>und " << CountText(more, "weitere", "weitere") << ".</p>\n";
    html << "</section>\n";
}

// The order on the page. The overview comes first and links forward to the unread lines at the
// end.
void (*const kPageSections[])(Html&, const PageContext&) = {
    WriteOverview, WriteTrend, WriteSteadiness, WriteSessions, WriteUnreadLines,
};

}  // namespace

// The half is 0 or 1 and covers the lap indexes 0 to 2 or 3 to 5. Best and worst are lap indexes
// and mean something only if the lap count is above zero.
HalfSteadiness SteadinessOf(const LoggedSession& session, int half) {
    HalfSteadiness steadiness;
    int bestMagnitude = 0;
    int worstMagnitude = 0;
    for (int lap = half * kConfirmationLapsPerHalf; lap < (half + 1) * kConfirmationLapsPerHalf; ++lap) {
        const auto& segment = session.Segment(kConfirmationLaps[lap].segment);
        // A lap without a time is left out of the count as well as the sum, so the mean is over
        // the laps that were driven.
        if (!segment) continue;
        const int magnitude = std::abs(segment->deviation);
        // The first lap found becomes both best and worst, so the starting zeros are never
        // compared. After that only a strictly smaller or larger magnitude replaces them, and the
        // earlier lap wins a tie: +30, -30 and +10 give the third lap as best and the first as
        // worst.
        if (steadiness.laps == 0 || magnitude < bestMagnitude) steadiness.best = lap, bestMagnitude = magnitude;
        if (steadiness.laps == 0 || magnitude > worstMagnitude) steadiness.worst = lap, worstMagnitude = magnitude;
        steadiness.absoluteSum += magnitude;
        ++steadiness.laps;
    }
    return steadiness;
}

void WriteReportPage(const SessionLog& log, std::ostream& out, const DriveRecord* drives) {
    Html html(out);
    // The order matters: the colour rules must land inside the style element, before kHeadEnd
    // closes it.
    html << kPageStart << DeltaBandStyleSheet() << kHeadEnd;
    const PageContext page{log, drives};
    // The stream's state is not looked at here; WriteReport checks it after closing the file and
    // removes a page that failed.
    for (const auto section : kPageSections) section(html, page);
    html << kPageEnd;
}

}  // namespace lapwatch
