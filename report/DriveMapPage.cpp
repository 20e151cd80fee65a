/*
 * Turns a finished DriveMap into an SVG figure with a legend and, where needed, a paragraph of
 * notes, all appended to the page's Html. One MapFrame is measured from the drive and the timing
 * line and then shared by every panel, so places, line mark and scale bar agree in size. The track
 * is written once as a definition and each panel refers to it; a panel adds its lap's coloured
 * path and the line mark on top. Metres become figure units only through the frame.
 */
#include "report/DriveMapPage.h"

#include <algorithm>
#include <cmath>

#include "trial/Segments.h"
#include "prognose/DeltaBand.h"

namespace lapwatch {
namespace {

// The figure in its own units: panels side by side, three to a row.
constexpr double kPanelWidth = 190;
// Three panels and two gaps make the figure 3 * 190 + 2 * 15 = 600 units wide.
constexpr double kPanelGap = 15;
constexpr int kPanelsPerRow = 3;
// Includes the margins at top and bottom, so the drive itself gets at most 230 - 2 * 6 = 218
// units.
constexpr double kMostDrawingHeight = 230;
constexpr double kMargin = 6;
constexpr double kTitleHeight = 16;
// Must hold what WriteScaleBarAndNorth draws, which reaches down to 30 units below the last row.
constexpr double kFooterHeight = 34;
constexpr double kLineMarkHalfLength = 8;
// Points closer than this to the last one drawn add nothing visible.
constexpr double kFinestStep = 0.7;

// Places in metres to the figure's units: north up, one scale in every panel.
class MapFrame {
public:
    // Takes the smaller of the two scales so that the drive fits both ways without distortion. A
    // drive 890 m wide and 436 m high allows 178 / 890 = 0.2 and 218 / 436 = 0.5 units per metre;
    // 0.2 wins, and the drawing is 436 * 0.2 + 12 = 99.2 units high. Lap places are not measured,
    // so they stay inside the panel only as far as the drive covers them.
    explicit MapFrame(const DriveMap& map) {
        // Starting from a real point keeps the box valid even when the drive has no stretch.
        m_low = m_high = map.lineEnd1;
        for (const std::vector<Vec2>& stretch : map.drive)
            for (Vec2 place : stretch) Extend(place);
        Extend(map.lineEnd2);
        // At least 1 m each way, so that a drive without extent does not divide by zero below.
        const double width = std::max(m_high.x - m_low.x, 1.0);
        const double height = std::max(m_high.y - m_low.y, 1.0);
        m_unitsPerMetre = std::min((kPanelWidth - 2 * kMargin) / width, (kMostDrawingHeight - 2 * kMargin) / height);
        // Centres a drive whose scale was set by its height; one set by its width gets just the
        // margin.
        m_left = (kPanelWidth - width * m_unitsPerMetre) / 2;
        m_drawingHeight = height * m_unitsPerMetre + 2 * kMargin;
    }
    double UnitsPerMetre() const { return m_unitsPerMetre; }
    double PanelHeight() const { return kTitleHeight + m_drawingHeight; }
    // Relative to the panel's own corner; WritePanel moves the panel to its place. The y axis is
    // turned round because SVG counts downwards.
    Vec2 ToFigure(Vec2 place) const {
        return {m_left + (place.x - m_low.x) * m_unitsPerMetre,
                kTitleHeight + kMargin + (m_high.y - place.y) * m_unitsPerMetre};
    }

private:
    void Extend(Vec2 place) {
        m_low = {std::min(m_low.x, place.x), std::min(m_low.y, place.y)};
        m_high = {std::max(m_high.x, place.x), std::max(m_high.y, place.y)};
    }

    Vec2 m_low, m_high;
    double m_unitsPerMetre = 1.0;
    double m_left = 0.0;
    double m_drawingHeight = 0.0;
};

Markup PointText(Vec2 point) { return Coordinate(point.x) + "," + Coordinate(point.y); }

// A polyline's points, leaving out those too close to the last one kept.
class Points {
public:
    void Add(Vec2 point) {
        // Measured from the last point kept, not the last one offered, so small steps add up: at
        // 0.3 units each, two are dropped and the third, 0.9 away, is kept.
        if (!m_text.empty() && Length(point - m_last) < kFinestStep) return;
        Keep(point);
    }
    // The end of a stretch is kept however close, so that the next one joins it.
    void End(Vec2 point) {
        if (m_text.empty() || Length(point - m_last) > 0.0) Keep(point);
    }
    const Markup& Text() const { return m_text; }

private:
    void Keep(Vec2 point) {
        if (!m_text.empty()) m_text += " ";
        m_text += PointText(point);
        m_last = point;
    }
    Markup m_text;
    Vec2 m_last;
};

// A polyline for each stretch: nothing is drawn across a gap in the record.
void WriteTrack(Html& html, const DriveMap& map, const MapFrame& frame, long sessionNumber) {
    // The session number keeps the id unique when several maps stand on one page; WritePanel
    // builds the same id to refer to it.
    html << "<defs><g id=\"strecke-" << sessionNumber << "\">";
    for (const std::vector<Vec2>& stretch : map.drive) {
        Points points;
        for (Vec2 place : stretch) points.Add(frame.ToFigure(place));
        // Needs at least one place in the stretch, since back() of an empty one is undefined.
        points.End(frame.ToFigure(stretch.back()));
        html << "<polyline class=\"strecke\" points=\"" << points.Text() << "\"/>";
    }
    html << "</g></defs>\n";
}

// The line is a few metres long: drawn as a mark of a size that shows, across the track.
void WriteLineMark(Html& html, const DriveMap& map, const MapFrame& frame) {
    // Only the line's direction and middle are kept. Ends 2 units apart are scaled by 8 / 2 = 4
    // into a half of 8, giving a mark 16 units long; ends that coincide give a level mark.
    const Vec2 middle = frame.ToFigure(0.5 * (map.lineEnd1 + map.lineEnd2));
    const Vec2 along = frame.ToFigure(map.lineEnd2) - frame.ToFigure(map.lineEnd1);
    const Vec2 half = Length(along) > 0.0 ? (kLineMarkHalfLength / Length(along)) * along : Vec2{kLineMarkHalfLength, 0};
    const Vec2 from = middle - half, to = middle + half;
    html << "<line class=\"ziellinie\" x1=\"" << Coordinate(from.x) << "\" y1=\"" << Coordinate(from.y) << "\" x2=\""
         << Coordinate(to.x) << "\" y2=\"" << Coordinate(to.y) << "\"/>";
}

// The lap in stretches of one colour each, every stretch ending where the
// next begins, unless the record has a gap there.
void WriteLapPath(Html& html, const MapLap& lap, const MapFrame& frame) {
    // Four places in bands A A B B without a gap give the polylines 0-1-2 and 2-3: the first runs
    // on to the place where the band changes, and the next starts there. With a gap before place 2
    // they are 0-1 and 2-3. Fewer than two places left draw nothing.
    size_t first = 0;
    while (first + 1 < lap.places.size()) {
        // Bands are compared below by pointer, not by text, which relies on DeltaBandClass giving
        // the same pointer for the same band.
        const char* band = DeltaBandClass(lap.deltas[first]);
        Points points;
        size_t last = first;
        for (; last < lap.places.size() && DeltaBandClass(lap.deltas[last]) == band && (last == first || !lap.afterGap[last]);
             ++last)
            points.Add(frame.ToFigure(lap.places[last]));
        // Asked separately because the loop stops the same way for a new band, a gap or the end of
        // the lap, and a gap decides even when the band changes with it.
        const bool gap = last < lap.places.size() && lap.afterGap[last];
        // Before a gap the stretch ends at its own last place; otherwise it takes in the next one,
        // or stops at the lap's last place.
        last = std::min(gap ? last - 1 : last, lap.places.size() - 1);
        points.End(frame.ToFigure(lap.places[last]));
        html << "<polyline class=\"runde " << Markup::Identifier(band) << "\" data-runde=\""
             << Markup::Identifier(lap.name) << "\" points=\""
             << points.Text() << "\"/>\n";
        // Moves on every time, as the loop above accepts the place at first even if it follows a
        // gap.
        first = gap ? last + 1 : last;
    }
}

void WritePanel(Html& html, const DriveMap& map, const MapFrame& frame, long sessionNumber, int index,
                const MapLap* lap) {
    // Panels fill row by row: index 4 lands in the second column of the second row, at x = 205.
    const double x = (index % kPanelsPerRow) * (kPanelWidth + kPanelGap);
    const double y = (index / kPanelsPerRow) * frame.PanelHeight();
    html << "<g class=\"feld\" transform=\"translate(" << Coordinate(x) << "," << Coordinate(y) << ")\">"
         << "<text x=\"" << Coordinate(kMargin) << "\" y=\"12\">";
    if (lap)
        html.Text(std::string(lap->name) + " gegen " + SegmentNo(lap->setLapSegment).name);
    else
        html << "Strecke";
    html << "</text><use href=\"#strecke-" << sessionNumber << "\"/>\n";
    // After the track, so that the lap's colours cover it, and before the line mark, which stays
    // visible over both.
    if (lap) WriteLapPath(html, *lap, frame);
    WriteLineMark(html, map, frame);
    html << "</g>\n";
}

Markup LengthText(double metres) {
    return metres >= 1000 ? Markup::Format("%g km", metres / 1000) : Markup::Format("%g m", metres);
}

void WriteScaleBarAndNorth(Html& html, const MapFrame& frame, double top) {
    // Half a panel's width in metres, rounded down: at 0.2 units per metre that is 475 m, so the
    // bar stands for 200 m and is 40 units long.
    const double metres = RoundLengthAtMost(0.5 * kPanelWidth / frame.UnitsPerMetre());
    const double length = metres * frame.UnitsPerMetre();
    const Markup y = Coordinate(top + 16), tickTop = Coordinate(top + 11), tickBottom = Coordinate(top + 21);
    const Markup left = Coordinate(kMargin), right = Coordinate(kMargin + length);
    html << "<g class=\"massstab\" data-meter=\"" << Markup::Format("%g", metres) << "\"><line class=\"achse\" x1=\"" << left
         << "\" x2=\"" << right << "\" y1=\"" << y << "\" y2=\"" << y << "\"/>";
    for (const Markup& x : {left, right})
        html << "<line class=\"achse\" x1=\"" << x << "\" x2=\"" << x << "\" y1=\"" << tickTop << "\" y2=\""
             << tickBottom << "\"/>";
    html << "<text x=\"" << Coordinate(kMargin + length + 6) << "\" y=\"" << Coordinate(top + 20) << "\">"
         << LengthText(metres) << "</text></g>\n";
    const double northX = kPanelsPerRow * kPanelWidth + (kPanelsPerRow - 1) * kPanelGap - 12;
    html << "<g class=\"norden\"><line class=\"achse\" x1=\"" << Coordinate(northX) << "\" x2=\"" << Coordinate(northX)
         << "\" y1=\"" << Coordinate(top + 30) << "\" y2=\"" << Coordinate(top + 12) << "\"/><polygon points=\""
         << PointText({northX - 4, top + 14}) << " " << PointText({northX, top + 6}) << " "
         << PointText({northX + 4, top + 14}) << "\"/><text x=\"" << Coordinate(northX - 16) << "\" y=\""
         << Coordinate(top + 26) << "\">N</text></g>\n";
}

Markup LimitText(int hundredths) { return Markup::Format("%g s", hundredths / 100.0); }

// The deltas of a band, from the limits the bands are cut at.
Markup RangeText(DeltaBand band) {
    // Gives the size of the delta only; the legend's word before it tells faster from slower.
    switch (band) {
    case DeltaBand::FasterFar:
    case DeltaBand::SlowerFar: return "mehr als " + LimitText(kNearHundredths);
    case DeltaBand::Faster:
    case DeltaBand::Slower: return Markup::Format("%g bis ", kOnTimeHundredths / 100.0) + LimitText(kNearHundredths);
    default: return "bis " + LimitText(kOnTimeHundredths);
    }
}

Markup CountText(long count, const Markup& one, const Markup& many) {
    return Markup::Format("%ld ", count) + (count == 1 ? one : many);
}

// What the map leaves out of the receiver's record while the session ran, said plainly.
void WriteRecordNotes(Html& html, const DriveMap& map) {
    // Gaps are counted as stretches less one, so three stretches report two. The literals are
    // split after \xBC because a hex escape would swallow a following c or b as further digits.
    if (map.drive.size() <= 1 && map.leftOutFixes == 0 && map.unreadLines == 0) return;
    html << "<p class=\"notizen\">";
    if (map.drive.size() > 1)
        html << "<span class=\"notiz luecken\">Die Aufzeichnung hat " << CountText(static_cast<long>(map.drive.size()) - 1, "L\xC3\xBC" "cke", "L\xC3\xBC" "cken")
             << ": dort ist nichts gezeichnet.</span> ";
    if (map.leftOutFixes > 0)
        html << "<span class=\"notiz weggelassen\">" << CountText(map.leftOutFixes, "Position", "Positionen")
             << " weggelassen: zu weit von der Fahrt oder f\xC3\xBCr das Auto unerreichbar.</span> ";
    if (map.unreadLines > 0) {
        html << "<span class=\"notiz gps\">";
        html.Text(kGpsRecordName) << ": " << CountText(map.unreadLines, "Zeile", "Zeilen")
                                  << " nicht erkannt, \xC3\xBC" "bersprungen.</span>";
    }
    html << "</p>\n";
}

void WriteLegend(Html& html, const DriveMap& map) {
    html << "<figcaption class=\"legende\">Die Best\xC3\xA4tigungsrunden auf der Strecke, gef\xC3\xA4rbt nach "
            "ihrem Abstand zur Setzrunde an der Stelle:";
    // The band None gets no entry, as it has no range of deltas to name.
    for (const DeltaBandStyle& style : kDeltaBands)
        if (style.band != DeltaBand::None) {
            html << "<span class=\"" << Markup::Identifier(style.cssClass) << "\"></span>";
            html.Text(style.word) << " (" << RangeText(style.band) << ")";
        }
    html << ". Schwarzer Strich: die Ziellinie"
         << (map.lineEstimated ? Markup(", aus den Segmentzeiten gesch\xC3\xA4tzt") : Markup())
         << ".</figcaption>";
}

}  // namespace

double RoundLengthAtMost(double metres) {
    // Stays 1 for any length below 1 m. For 475 the loop passes 1, 2, 5, 10, 20, 50, 100 and 200
    // and rejects 500; the candidates only grow, so the last one accepted is the longest.
    double round = 1.0;
    for (double power = 1.0; power <= metres; power *= 10.0)
        for (double step : {1.0, 2.0, 5.0})
            if (step * power <= metres) round = step * power;
    return round;
}

const char* DeltaBandClass(std::optional<double> deltaSeconds) { return StyleOf(DeltaBandOf(deltaSeconds)).cssClass; }

void WriteDriveMap(Html& html, const DriveMap& map, long sessionNumber) {
    const MapFrame frame(map);
    // A session without confirmation laps still gets one panel, with the track alone.
    const int panels = std::max<int>(static_cast<int>(map.laps.size()), 1);
    // Rounded up: four panels need (4 + 2) / 3 = 2 rows.
    const int rows = (panels + kPanelsPerRow - 1) / kPanelsPerRow;
    const double width = kPanelsPerRow * kPanelWidth + (kPanelsPerRow - 1) * kPanelGap;
    const double height = rows * frame.PanelHeight() + kFooterHeight;
    html << "<figure class=\"karte\"><svg viewBox=\"0 0 " << Coordinate(width) << " " << Coordinate(height)
         << "\" role=\"img\" aria-label=\"Karte der Fahrt\">\n";
    WriteTrack(html, map, frame, sessionNumber);
    for (int index = 0; index < panels; ++index)
        WritePanel(html, map, frame, sessionNumber, index, map.laps.empty() ? nullptr : &map.laps[index]);
    WriteScaleBarAndNorth(html, frame, rows * frame.PanelHeight());
    html << "</svg>";
    WriteLegend(html, map);
    html << "</figure>\n";
    // Outside the figure, since the notes are a paragraph of the page and not part of the drawing.
    WriteRecordNotes(html, map);
}

}  // namespace lapwatch
