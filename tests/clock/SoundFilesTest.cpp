// At start-up the window asks whether the sound files are in the working
// folder: a missing one is named, once, and then stays silent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SoundFiles.h"
#include "replay/SimulatedStopwatch.h"
#include "tests/support/TrialFixture.h"
#include "tests/support/WorkingDirectory.h"

namespace lapwatch::test {
namespace {

const std::string kUnzipHint =
    "\nWurde das Programm direkt aus der ZIP-Datei gestartet? Dann zuerst \"Alle extrahieren\" w\xE4hlen und das "
    "Programm im entpackten Ordner starten.";

TEST(SoundFilesTest, MissingSoundFilesAreNamedOnceAtStartUp) {
    const struct {
        std::vector<const char*> present;
        std::string text;  // "" for no message
    } cases[] = {
        {{kTakeTimeSound, kLastSecondsSound, kSetTimeSound}, ""},
        {{kTakeTimeSound, kSetTimeSound},
         "Die Tondatei \"chip076.wav\" fehlt im Arbeitsordner; dieser Ton bleibt stumm." + kUnzipHint},
        {{},
         "Die Tondateien \"stop.wav\", \"chip076.wav\", \"chip071.wav\" fehlen im Arbeitsordner; diese T\xF6ne "
         "bleiben stumm." + kUnzipHint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Trial trial;
        for (const char* sound : c.present) WriteFile(sound, "RIFF");
        trial.dlg.WarnIfSoundsMissing();
        const auto& messages = trial.platform.Messages();
        if (c.text.empty()) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        ExpectMessage(messages[0], c.text, "Hinweis", kMbIconWarning);
    }
}

// With a receiver the sounds of its loss and return are asked for too; the
// recorded drive of the replay tool has no receiver to lose.
TEST(SoundFilesTest, TheGpsSoundsAreAskedForWithAReceiver) {
    const struct {
        std::string settings;
        bool recordedDrive;
        std::string text;
    } cases[] = {
        {kQuietSettings, false, ""},
        {kQuietSettings + "\r\n\r\n[gps]\r\nport=COM7", false,
         "Die Tondateien \"gpsweg.wav\", \"gpsda.wav\" fehlen im Arbeitsordner; diese T\xF6ne bleiben stumm." +
             kUnzipHint},
        {kQuietSettings + "\r\n\r\n[gps]\r\nport=COM7", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScopedWorkingDirectory directory;
        WriteFile("stopwatch.ini", c.settings);
        for (const char* sound : {kTakeTimeSound, kLastSecondsSound, kSetTimeSound}) WriteFile(sound, "RIFF");
        SimulatedStopwatch stopwatch;
        if (c.recordedDrive) stopwatch.dlg.UseRecordedDrive();
        stopwatch.StartUp();
        stopwatch.dlg.WarnIfSoundsMissing();
        const auto& messages = stopwatch.platform.Messages();
        if (c.text.empty()) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        ExpectMessage(messages[0], c.text, "Hinweis", kMbIconWarning);
    }
}

// A resumed session runs: a box now could take the operator's next press.
TEST(SoundFilesTest, NothingIsSaidWhileASessionRuns) {
    Trial trial;
    trial.PressAfter(0);
    trial.dlg.WarnIfSoundsMissing();
    EXPECT_TRUE(trial.platform.Messages().empty());
}

}  // namespace
}  // namespace lapwatch::test
