// A receiver lost during a session is heard once, and its return once: the
// crew learns of it on the track, not at the line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SoundFiles.h"
#include "gps/ReceiverLink.h"
#include "tests/support/GpsTrial.h"

namespace lapwatch::test {
namespace {

// The first two are told to the stopwatch as a link state. NoSentences sends none, so there the
// loss can show only in the sentences that stay away.
enum class Outage { PortGone, Silent, NoSentences };

// Counts over the whole trial so far, so a later call with the same result shows that the sound
// did not come again.
int Played(const Trial& trial, const char* file) {
    int count = 0;
    for (const PlayedSound& sound : trial.platform.Sounds()) count += sound.file == file;
    return count;
}

// The drive's sentences without those between two instants.
std::vector<Arrival> WithoutSentences(double fromMs, double toMs) {
    std::vector<Arrival> arrivals;
    // Open at the start and closed at the end: for 40000 to 48000 a sentence at 40000 stays and
    // one at 48000 goes.
    for (const Arrival& arrival : TheDrive().arrivals)
        if (arrival.atMs <= fromMs || arrival.atMs > toMs) arrivals.push_back(arrival);
    return arrivals;
}

void Begin(GpsTrial& trial, Outage outage) {
    GpsLinkStatus link;
    link.port = outage == Outage::PortGone ? GpsLinkStatus::Missing : GpsLinkStatus::Open;
    link.silent = outage == Outage::Silent;
    if (outage != Outage::NoSentences) trial.dlg.OnGpsLinkState(link);
}

TEST(GpsLossSoundTest, ALossDuringASessionAndItsReturnAreHeardOnceEach) {
    const std::string line = "\r\nline=" + TheDrive().LineSetting();
    const std::string soundOff = SettingsWith({{"sound_on", "0"}}, kQuietSettings);
    const struct {
        const char* name;
        Outage outage;
        // 20000 puts the outage inside a session. 60000 lies after the outage and the 5 s that
        // follow it, so no session runs meanwhile.
        double pressAt;
        // 3000 and 2000 lie on either side of the 2500 ms without a position after which GpsTiming
        // counts as lost.
        double outageMs;
        const std::string& settings;
        int heard;  // of each sound
    } cases[] = {
        {"the port unplugged", Outage::PortGone, 20000, 8000, kQuietSettings, 1},
        {"the port silent", Outage::Silent, 20000, 8000, kQuietSettings, 1},
        {"no sentences for longer than a gap is bridged", Outage::NoSentences, 20000, 3000, kQuietSettings, 1},
        {"a gap that is bridged", Outage::NoSentences, 20000, 2000, kQuietSettings, 0},
        {"before the first press", Outage::PortGone, 60000, 8000, kQuietSettings, 0},
        {"sound off", Outage::PortGone, 20000, 8000, soundOff, 0},
    };
    constexpr double kFrom = 40000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Arrival> arrivals = WithoutSentences(kFrom, kFrom + c.outageMs);
        GpsTrial trial(line, c.settings, 0, arrivals);
        trial.FeedUntil(5000);
        if (c.pressAt < kFrom) trial.PressAt(c.pressAt);
        trial.FeedUntil(kFrom);
        // The sentences are withheld in every case, so a port fault never stands beside fresh
        // fixes.
        Begin(trial, c.outage);
        trial.FeedUntil(kFrom + c.outageMs);
        EXPECT_EQ(Played(trial, kGpsLostSound), c.heard) << "lost";
        EXPECT_EQ(Played(trial, kGpsBackSound), 0) << "not yet back";
        // Clears a port fault; after NoSentences it only repeats that the port is open.
        trial.dlg.OnGpsLinkState({GpsLinkStatus::Open});
        trial.FeedUntil(kFrom + c.outageMs + 5000);
        // A session begun after the return must not make up for the sounds it missed.
        if (c.pressAt > kFrom) trial.PressAt(c.pressAt);
        EXPECT_EQ(Played(trial, kGpsLostSound), c.heard) << "lost, once";
        EXPECT_EQ(Played(trial, kGpsBackSound), c.heard) << "back, once";
    }
}

}  // namespace
}  // namespace lapwatch::test
