/* What the standard build "lapwatch" has of its own: build-large.h has the same macros with the
   values of the large-print build. Everything else is shared (resources.rc and the three
   *-dialog.rc files). Coordinates are dialog units: x, y, width, height. */
#ifndef LAPWATCH_BUILD_H
#define LAPWATCH_BUILD_H

/* Version block: the deliverable's file names. */
#define BUILD_INTERNAL_NAME        "lapwatch"
#define BUILD_ORIGINAL_FILENAME    "lapwatch.exe"

/* Bitmap 133: the logo; the two builds' copies differ in a few pixels. */
#define BUILD_LOGO_FILE            "logo.bmp"

/* ---- Dialog 102, the main window ---------------------------------------- */

#define MAIN_SIZE                  529, 270
#define MAIN_FONT_POINTS           8
#define MAIN_CAPTION_GAP           "        "  /* 8 blanks */
#define MAIN_TEXT_1002             "Messungen löschen"
#define ID_SECONDS_BAR_CHECK       1102  /* check box "Sekundenleiste" */
#define ID_SECONDS_BAR             1101  /* progress bar, the seconds bar */

/* Display fonts (Arial, made in the code): character-cell heights in pixels at 96 DPI, for the
   window as the dialog font's units make it there (a quarter of the average letter width and
   an eighth of the cell height, in pixels). Elsewhere they grow as much as those units did. */
#define MAIN_DIALOG_UNITS_AT_96_DPI 6, 13  /* x, y */
#define FONT_HEIGHT_CLOCK          35  /* clock 1076 and countdown 1078 */
#define FONT_HEIGHT_SET_TIME       20  /* set times 1010 and 1018 */
#define FONT_HEIGHT_TARGET         25  /* seconds to the set time 1088 */

/* Every control in template order, as in the control table, column "Standard". */
#define POS_1001                   17, 11, 53, 43
#define POS_1052                   11, 94, 63, 16
#define POS_1099                   11, 114, 63, 14
#define POS_1043                   11, 144, 63, 19
#define POS_1050                   11, 167, 63, 19
#define POS_1002                   11, 189, 63, 20
#define POS_1003                   13, 226, 59, 14
#define POS_1004                   13, 243, 59, 14
#define POS_1045                   443, 17, 68, 14
#define POS_1047                   443, 33, 68, 14
#define POS_101                    443, 49, 68, 14
#define POS_1079                   343, 65, 93, 10
#define POS_1082                   357, 82, 18, 14
#define POS_1081                   346, 82, 10, 14
#define POS_1084                   404, 82, 18, 14
#define POS_1083                   394, 82, 10, 14
#define POS_1062                   364, 133, 59, 10
#define POS_1071                   435, 133, 59, 10
#define POS_1098                   364, 149, 57, 10
#define POS_LABEL_CURRENT_LAP      102, 19, 40, 18
#define POS_1008                   160, 61, 57, 14
#define POS_LABEL_INTRO_LAP        97, 63, 58, 8
#define POS_1010                   160, 81, 58, 14
#define POS_1069                   122, 83, 36, 11
#define POS_1012                   160, 97, 58, 14
#define POS_1090                   89, 99, 68, 8
#define POS_1014                   160, 113, 58, 14
#define POS_1091                   89, 115, 68, 8
#define POS_1016                   160, 129, 58, 14
#define POS_1092                   89, 132, 68, 8
#define POS_1018                   160, 171, 58, 14
#define POS_1070                   121, 173, 37, 11
#define POS_1020                   160, 187, 58, 14
#define POS_1093                   89, 190, 68, 8
#define POS_1022                   160, 203, 58, 14
#define POS_1094                   89, 206, 68, 8
#define POS_1024                   160, 219, 58, 14
#define POS_1095                   89, 222, 68, 8
#define POS_1026                   84, 51, 243, 209
#define POS_1027                   160, 241, 58, 14
#define POS_LABEL_OUT_LAP          112, 243, 44, 8
#define POS_GROUP_DEVIATIONS       222, 58, 48, 198
#define POS_1030                   226, 97, 40, 14
#define POS_1029                   226, 113, 40, 14
#define POS_1031                   226, 129, 40, 14
#define POS_1032                   226, 187, 40, 14
#define POS_1033                   226, 203, 40, 14
#define POS_1034                   226, 219, 40, 14
#define POS_GROUP_PENALTIES        274, 58, 48, 198
#define POS_1035                   278, 97, 40, 14
#define POS_1036                   278, 113, 40, 14
#define POS_1037                   278, 129, 40, 14
#define POS_1038                   278, 187, 40, 14
#define POS_1039                   278, 203, 40, 14
#define POS_1040                   278, 219, 40, 14
#define POS_LABEL_DEVIATION_TOTAL  361, 182, 62, 8
#define POS_1041                   427, 179, 49, 14
#define POS_LABEL_PENALTY_TOTAL    357, 198, 66, 8
#define POS_1042                   427, 195, 50, 14
#define POS_LABEL_AVG_TIMED        355, 230, 68, 8
#define POS_1044                   427, 227, 50, 14
#define POS_LABEL_AVG_TIMED_UNIT   479, 229, 18, 8
#define POS_LABEL_DEVIATION_UNIT   479, 182, 16, 8
#define POS_LABEL_PENALTY_UNIT     480, 197, 14, 8
#define POS_GROUP_LOG              7, 217, 73, 46
#define POS_GROUP_STOP             7, 136, 73, 78
#define POS_1049                   160, 150, 58, 14
#define POS_LABEL_FUEL_LAPS        105, 152, 52, 8
#define POS_GROUP_MORE_STOP        7, 83, 73, 50
#define POS_1054                   163, 7, 66, 8
#define POS_1061                   427, 211, 67, 14
#define POS_LABEL_TOTAL_TIME       385, 214, 38, 8
#define POS_1075                   12, 56, 65, 18
#define POS_1076                   146, 18, 101, 21
#define POS_1078                   357, 27, 61, 21
#define POS_GROUP_WAITING_TIME     342, 73, 99, 46
#define POS_1086                   377, 84, 12, 8
#define POS_1087                   423, 84, 16, 8
#define POS_1085                   345, 100, 94, 17
#define POS_1088                   251, 18, 53, 21
#define POS_LABEL_TARGET_UNIT      308, 24, 16, 8
#define POS_1097                   342, 14, 92, 42
#define POS_GROUP_OPTIONS          342, 125, 164, 39
#define POS_GROUP_STATISTICS       342, 167, 164, 98
#define POS_1096                   427, 243, 49, 14
#define POS_LABEL_AVG_ROAMING      354, 245, 67, 8
#define POS_LABEL_AVG_ROAMING_UNIT 480, 245, 18, 8
#define POS_LOGO                   445, 81, 77, 25
#define POS_SECONDS_BAR_CHECK      435, 149, 65, 10
#define POS_SECONDS_BAR            145, 41, 102, 11

/* ---- Dialog 100, About: what differs by build ---------------------------- */

#define ABOUT_SIZE                 235, 241
#define POS_ABOUT_OK               93, 221, 50, 14
#define POS_ABOUT_GROUP_NOTES      13, 72, 207, 145
#define POS_ABOUT_NOTE_LIABILITY   23, 84, 192, 42
#define POS_ABOUT_NOTE_TIMED       23, 158, 192, 26
#define POS_ABOUT_NOTE_SPEED       23, 130, 192, 26
#define POS_ABOUT_NOTE_ROAMING     23, 186, 192, 26
#define POS_1100                   77, 64, 80, 8

/* ---- Dialog 129, rules excerpt: what differs by build ------------------- */

#define RULES_SIZE                 334, 191
#define POS_RULES_OK               141, 170, 50, 14
#define POS_RULES_GROUP            7, 26, 320, 138
#define POS_RULES_NOTE_TOTAL       40, 150, 254, 8
#define RULES_LINE_LAP_1           "Runde  1           Einführungsrunde min. 11:15 Min, max. 20:00 Min"
#define RULES_TEXT_NOTE_TOTAL      "Achtung: Die Gesamtfahrzeit darf 200 Minuten nicht überschreiten"

#endif
