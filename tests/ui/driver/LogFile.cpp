/*
 * Checks the session log in the run's folder against the read-outs that a TrialRecord holds from
 * the window. CheckLogFile reads the file once, tests its line ends, splits it and compares it
 * line by line with the lines built from the record. The file's own header only chooses between
 * two candidate times and is never taken over as expected text. A missing file ends the check;
 * later mismatches are reported and the comparison goes on.
 */
#include <filesystem>
#include <vector>

#include "TestRun.h"
#include "Text.h"
#include "WorkFolder.h"

namespace lapwatch::uitest {

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

constexpr char kHeaderFrame[] = "---------------------";
constexpr char kEndLine[] =
    "---------------------------------- Session Ende -----------------------------------";

// True when every line ends with CR LF, the last one included.
bool LinesEndInCrLf(const std::string& bytes) {
    // The size test comes first because size() - 2 would wrap around on a shorter file; an empty
    // file fails here.
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Catches a bare LF inside the file: "a\nb\r\n" passes the test of the last two bytes but
        // fails at i = 1, where 'a' precedes the LF.
        const bool lfWithoutCr = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        const bool crWithoutLf =
            bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        if (lfWithoutCr || crWithoutLf) return false;
    }
    return true;
}

// Splits at CR LF only, so a lone CR or LF stays inside its line. Text after the last CR LF
// becomes a line of its own, while a closing CR LF adds none: "\r\nA\r\n" gives "" and "A".
Lines SplitCrLfLines(const std::string& bytes) {
    Lines lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

std::string Header(const std::string& dateAndTime) {
    return std::string(kHeaderFrame) + "  Start Session: " + dateAndTime + " Uhr  " + kHeaderFrame;
}

std::string Shown(const TrialRecord& record, int controlId) {
    return ToCp1252(record.shown.at(controlId));
}

std::string SegmentLine(const TrialRecord& record, const Segment& segment) {
    std::string line = segment.logLabel + Shown(record, segment.field);
    // The penalty and deviation fields are read for confirmation segments only.
    if (segment.kind == SegmentKind::Confirmation) {
        line += " (Strafpunkte: " + Shown(record, segment.penaltyField) + " Pkt.)" +
                " (Zeitabweichung: " + Shown(record, segment.deviationField) + " Sek.)";
    }
    return line;
}

// "00h:00m:01s" of the total-time read-out "00h:00m:01s (0)": both come from
// the last clock tick before the completing press.
std::string SessionTime(const TrialRecord& record) {
    const std::string total = Shown(record, kIdTotalTime);
    // Without " (" find returns npos, and substr then keeps the whole text.
    return total.substr(0, total.find(" ("));
}

// The twenty lines a completed session appends to a new log, as the window's
// read-outs predict them; the header is the one of the two candidate times that
// the file holds, if any.
Lines ExpectedLines(const TrialRecord& record, const std::string& headerInFile) {
    const std::string laterHeader = Header(record.headerTimeAfter);
    Lines lines{"", headerInFile == laterHeader ? laterHeader : Header(record.headerTimeBefore)};
    for (const Segment& segment : kSegments) {
        lines.push_back(SegmentLine(record, segment));
    }
    lines.insert(lines.end(),
                 {
                     "",
                     "Strafpunkte Gesamt:    " + Shown(record, kIdPenaltyTotal) + " Pkt.",
                     "Zeitabweichung Gesamt: " + Shown(record, kIdDeviationTotal) + " Sek.",
                     "Gesamtzeit:            " + SessionTime(record),
                     "Durchschnitt:          " + Shown(record, kIdAvgSpeedTimed) + " km/h",
                     "Roaming-Durchschnitt:  " + Shown(record, kIdAvgSpeedRoaming) + " km/h",
                     kEndLine,
                 });
    return lines;
}

}  // namespace

void CheckLogFile(TestRun& run, const TrialRecord& record) {
    const fs::path file = fs::path(run.folder) / L"RQZ_Logfile.txt";
    if (!run.report.Check(fs::exists(file), L"RQZ_Logfile.txt exists")) return;
    const std::string bytes = ReadBytes(file);
    run.report.Check(LinesEndInCrLf(bytes), L"RQZ_Logfile.txt: every line ends with CR LF");
    const Lines lines = SplitCrLfLines(bytes);
    // Index 1 is the header, since a session begins with an empty line. A file with fewer lines
    // passes an empty header, which matches no candidate.
    const Lines expected = ExpectedLines(record, lines.size() > 1 ? lines[1] : "");
    run.report.ExpectEqual(L"RQZ_Logfile.txt: number of lines", std::to_wstring(expected.size()),
                           std::to_wstring(lines.size()));
    // Stops at the shorter list; missing or surplus lines show only in the count checked above.
    for (size_t i = 0; i < expected.size() && i < lines.size(); ++i) {
        run.report.ExpectEqualCp1252(L"RQZ_Logfile.txt: line " + std::to_wstring(i + 1),
                                     expected[i], lines[i]);
    }
}

}  // namespace lapwatch::uitest
