/* The seconds bar's two controls swap their identifiers between the builds. Named here,
   in plain macros that the resource scripts read too, so that the core and the replay
   know each build's layout without the window's resources. */
#ifndef LAPWATCH_SECONDS_BAR_IDS_H
#define LAPWATCH_SECONDS_BAR_IDS_H

#define STANDARD_SECONDS_BAR_CHECK 1102 /* check box "Sekundenleiste" */
#define STANDARD_SECONDS_BAR       1101 /* progress bar, the seconds bar */
#define LARGE_SECONDS_BAR_CHECK    1101
#define LARGE_SECONDS_BAR          1102

#endif
