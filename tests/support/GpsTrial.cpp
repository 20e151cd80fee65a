/*
 * Turns a synthetic drive into timed NMEA sentences and plays them into a simulated stopwatch.
 * Arrivals and true crossings both carry the transport delay, so they compare directly. A feed
 * remembers its place in the arrivals and holds them by reference, so the instants asked of it
 * must not run backwards. Presses and read-outs then show what the stopwatch made of the
 * sentences.
 */
#include "tests/support/GpsTrial.h"

#include <cstdio>
#include <utility>

#include "gps/ReceiverLink.h"

namespace lapwatch::test {

std::vector<Arrival> ArrivalsOf(const std::vector<GpsFix>& fixes, const DriveOnGlobe& globe) {
    std::vector<Arrival> arrivals;
    for (const GpsFix& fix : fixes) {
        const std::string text = NmeaOf({fix});
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start) + 1;
            // The newline stays with its sentence, and the text must end in one: end would
            // otherwise come out as 0 and the loop would not move on.
            arrivals.push_back({fix.utcMs - globe.startUtcMs + kDelayMs, text.substr(start, end - start)});
            start = end;
        }
    }
    return arrivals;
}

Drive::Drive(int periodMs) : drive(track, kLaps) {
    FixOptions options;
    options.periodMs = periodMs;
    options.firstFixMs = 37;
    arrivals = ArrivalsOf(FixesOf(drive, options, globe), globe);
    // The stopwatch hears of a place 50 ms after the car was there, so a passing at 100 s counts
    // as 100050 ms.
    for (double seconds : drive.PassingSeconds(kLineDistance))
        crossingMs.push_back(seconds * 1000.0 + static_cast<double>(kDelayMs));
}

std::string Drive::LineSetting() const {
    const LineEnds ends = LineAcross(track, kLineDistance, globe);
    return LineText({ends.end1, ends.end2});
}

const Drive& TheDrive() {
    static const Drive drive;
    return drive;
}

const Drive& TheDriveAt1Hz() {
    static const Drive drive(1000);
    return drive;
}

double Crossing(int index) { return TheDrive().crossingMs.at(index); }

std::string GpsSettingsText(const std::string& keys, const std::string& settings) {
    return settings + "\r\n\r\n[gps]\r\nport=COM7" + keys;
}

DriveFeed::DriveFeed(int64_t originMs, const std::vector<Arrival>& arrivals)
    : m_arrivals(arrivals), m_originMs(originMs) {
    while (m_next < arrivals.size() && arrivals[m_next].atMs < originMs) ++m_next;
}

void DriveFeed::Until(SimulatedStopwatch& stopwatch, double ms) {
    const std::vector<Arrival>& arrivals = m_arrivals;
    // As on Windows, the window's thread hands a sentence on a little
    // after the reader's thread stamped it, perhaps after a tick.
    constexpr int64_t kHandOverMs = 3;
    for (; m_next < arrivals.size() && arrivals[m_next].atMs <= ms; ++m_next) {
        // With the origin at 1000, an arrival at 1050 is handed over at 53 and stamped 50.
        stopwatch.platform.AdvanceTo(arrivals[m_next].atMs - m_originMs + kHandOverMs);
        // The reader says the port open with its first sentence.
        if (!std::exchange(m_linkOpen, true)) stopwatch.dlg.OnGpsLinkState({GpsLinkStatus::Open});
        stopwatch.dlg.OnGpsSentence(arrivals[m_next].sentence, stopwatch.platform.ReadClock() - kHandOverMs);
    }
    stopwatch.platform.AdvanceTo(static_cast<int64_t>(ms) - m_originMs);
}

int64_t GpsTrial::PressAt(double ms) {
    FeedUntil(ms);
    dlg.OnBnClickedStart();
    return platform.Now();
}

int64_t GpsTrial::SegmentMs(int segment) {
    int minutes = 0, seconds = 0, hundredths = 0;
    const std::string& text = Text(kSegmentReadouts[segment - 1]);
    // "1:23.45" gives 83450; a read-out that holds no such time gives -1.
    if (std::sscanf(text.c_str(), "%d:%d.%d", &minutes, &seconds, &hundredths) != 3) return -1;
    return (minutes * 60 + seconds) * 1000 + hundredths * 10;
}

void GpsTrial::ExpectSegment(int segment, double trueMs, double toleranceMs) {
    const int64_t recorded = SegmentMs(segment);
    // Truncation leaves the record less than 10 ms below the truth: for 83456.7 and 1 ms of
    // tolerance, 83450 passes, 83440 and 83460 fail.
    EXPECT_LE(static_cast<double>(recorded), trueMs + toleranceMs) << "segment " << segment;
    EXPECT_GT(static_cast<double>(recorded + 10), trueMs - toleranceMs) << "segment " << segment;
}

}  // namespace lapwatch::test
