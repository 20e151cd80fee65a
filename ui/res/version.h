/* The program's version, written once: the version block of both builds, scripts/release.sh
   (the release's folder and zip names) and the guide's test all read it from here. Plain
   preprocessor lines, so that resource scripts, C++ and a shell script can read them. */
#ifndef LAPWATCH_VERSION_H
#define LAPWATCH_VERSION_H

#define LAPWATCH_VERSION_MAJOR 1
#define LAPWATCH_VERSION_MINOR 4
#define LAPWATCH_VERSION_PATCH 0
#define LAPWATCH_VERSION_BUILD 1009

/* FILEVERSION and PRODUCTVERSION take the numbers with commas, the version strings with dots. */
#define LAPWATCH_VERSION_NUMBERS \
    LAPWATCH_VERSION_MAJOR, LAPWATCH_VERSION_MINOR, LAPWATCH_VERSION_PATCH, LAPWATCH_VERSION_BUILD
#define LAPWATCH_TEXT_OF(x) #x
#define LAPWATCH_EXPANDED_TEXT_OF(x) LAPWATCH_TEXT_OF(x)
/* One line: a line break inside the argument would become a blank in the text. */
#define LAPWATCH_VERSION_TEXT LAPWATCH_EXPANDED_TEXT_OF(LAPWATCH_VERSION_MAJOR.LAPWATCH_VERSION_MINOR.LAPWATCH_VERSION_PATCH.LAPWATCH_VERSION_BUILD)
/* What the windows show: "1.4" in the main window's caption and the About box, "1009" as its build. */
#define LAPWATCH_VERSION_SHORT_TEXT LAPWATCH_EXPANDED_TEXT_OF(LAPWATCH_VERSION_MAJOR.LAPWATCH_VERSION_MINOR)
#define LAPWATCH_BUILD_TEXT LAPWATCH_EXPANDED_TEXT_OF(LAPWATCH_VERSION_BUILD)

#endif
