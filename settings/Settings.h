#pragma once
// The owner's options in "stopwatch.ini"; their keys are in the settings schema.

#include "settings/SettingsSchema.h"

#include "settings/IniFile.h"

namespace lapwatch {

// The caption's warning while a line set by a press is not in the file.
extern const char kLineNotSavedWarning[];

}  // namespace lapwatch
