/* What the large-print build "lapwatch-large" has of its own: build-standard.h has the same
   macros with the values of the standard build. Everything else is shared (resources.rc and
   the three *-dialog.rc files). Coordinates are dialog units: x, y, width, height. */
#ifndef LAPWATCH_BUILD_H
#define LAPWATCH_BUILD_H

/* Version block: the deliverable's file names. */
#define BUILD_INTERNAL_NAME        "lapwatch-large"
#define BUILD_ORIGINAL_FILENAME    "lapwatch-large.exe"

/* Bitmap 133: the logo; the two builds' copies differ in a few pixels. */
#define BUILD_LOGO_FILE            "logo-large.bmp"

/* ---- Dialog 102, the main window ---------------------------------------- */

#define MAIN_SIZE                  509, 271
#define MAIN_FONT_POINTS           10
#define MAIN_CAPTION_GAP           "       "  /* 7 blanks */
#define MAIN_TEXT_1002             "Messungen\nlöschen"
#define ID_SECONDS_BAR_CHECK       1101  /* check box "Sekundenleiste" */
#define ID_SECONDS_BAR             1102  /* progress bar, the seconds bar */

/* Display fonts (Arial, made in the code): character-cell heights in pixels at 96 DPI, for the
   window as the dialog font's units make it there (a quarter of the average letter width and
   an eighth of the cell height, in pixels). Elsewhere they grow as much as those units did. */
#define MAIN_DIALOG_UNITS_AT_96_DPI 8, 16  /* x, y */
#define FONT_HEIGHT_CLOCK          50  /* clock 1076 and countdown 1078 */
#define FONT_HEIGHT_SET_TIME       25  /* set times 1010 and 1018 */
#define FONT_HEIGHT_TARGET         30  /* seconds to the set time 1088 */

/* Every control in template order, as in the control table, column "Large print". */
#define POS_1001                   17, 7, 53, 43
#define POS_1052                   11, 93, 64, 17
#define POS_1099                   11, 114, 64, 16
#define POS_1043                   11, 144, 64, 19
#define POS_1050                   11, 167, 64, 19
#define POS_1002                   11, 189, 64, 20
#define POS_1003                   13, 227, 59, 14
#define POS_1004                   13, 244, 59, 14
#define POS_1045                   430, 9, 68, 14
#define POS_1047                   430, 25, 68, 14
#define POS_101                    430, 41, 68, 14
#define POS_1079                   335, 65, 93, 10
#define POS_1082                   349, 82, 18, 14
#define POS_1081                   338, 82, 10, 14
#define POS_1084                   396, 82, 18, 14
#define POS_1083                   386, 82, 10, 14
#define POS_1062                   356, 135, 59, 10
#define POS_1071                   419, 135, 59, 10
#define POS_1098                   356, 151, 57, 10
#define POS_LABEL_CURRENT_LAP      93, 16, 40, 18
#define POS_1008                   160, 56, 57, 14
#define POS_LABEL_INTRO_LAP        97, 58, 58, 8
#define POS_1010                   160, 76, 58, 14
#define POS_1069                   122, 78, 36, 11
#define POS_1012                   160, 94, 58, 14
#define POS_1090                   92, 97, 68, 8
#define POS_1014                   160, 111, 58, 14
#define POS_1091                   92, 114, 68, 8
#define POS_1016                   160, 129, 58, 14
#define POS_1092                   92, 131, 68, 8
#define POS_1018                   160, 170, 58, 14
#define POS_1070                   121, 172, 37, 11
#define POS_1020                   160, 188, 58, 14
#define POS_1093                   92, 191, 68, 8
#define POS_1022                   160, 206, 58, 14
#define POS_1094                   92, 209, 68, 8
#define POS_1024                   160, 225, 58, 14
#define POS_1095                   92, 228, 68, 8
#define POS_1026                   85, 46, 242, 219
#define POS_1027                   160, 246, 58, 14
#define POS_LABEL_OUT_LAP          114, 249, 44, 8
#define POS_GROUP_DEVIATIONS       222, 52, 48, 210
#define POS_1030                   226, 94, 40, 14
#define POS_1029                   226, 111, 40, 14
#define POS_1031                   226, 129, 40, 14
#define POS_1032                   226, 188, 40, 14
#define POS_1033                   226, 206, 40, 14
#define POS_1034                   226, 225, 40, 14
#define POS_GROUP_PENALTIES        274, 52, 48, 210
#define POS_1035                   278, 94, 40, 14
#define POS_1036                   278, 111, 40, 14
#define POS_1037                   278, 129, 40, 14
#define POS_1038                   278, 188, 40, 14
#define POS_1039                   278, 206, 40, 14
#define POS_1040                   278, 225, 40, 14
#define POS_LABEL_DEVIATION_TOTAL  353, 184, 62, 8
#define POS_1041                   419, 181, 49, 14
#define POS_LABEL_PENALTY_TOTAL    349, 200, 66, 8
#define POS_1042                   419, 197, 50, 14
#define POS_LABEL_AVG_TIMED        347, 232, 68, 8
#define POS_1044                   419, 229, 50, 14
#define POS_LABEL_AVG_TIMED_UNIT   471, 231, 18, 8
#define POS_LABEL_DEVIATION_UNIT   471, 184, 16, 8
#define POS_LABEL_PENALTY_UNIT     472, 199, 14, 8
#define POS_GROUP_LOG              7, 218, 73, 46
#define POS_GROUP_STOP             7, 136, 73, 78
#define POS_1049                   160, 150, 58, 14
#define POS_LABEL_FUEL_LAPS        108, 152, 52, 8
#define POS_GROUP_MORE_STOP        7, 81, 73, 53
#define POS_1054                   160, 2, 66, 8
#define POS_1061                   419, 213, 66, 14
#define POS_LABEL_TOTAL_TIME       377, 216, 38, 8
#define POS_1075                   9, 54, 68, 21
#define POS_1076                   137, 12, 110, 25
#define POS_1078                   349, 19, 61, 21
#define POS_GROUP_WAITING_TIME     334, 73, 99, 46
#define POS_1086                   369, 84, 12, 8
#define POS_1087                   415, 84, 15, 8
#define POS_1085                   337, 100, 94, 17
#define POS_1088                   254, 14, 53, 21
#define POS_LABEL_TARGET_UNIT      311, 20, 16, 8
#define POS_1097                   334, 6, 92, 42
#define POS_GROUP_OPTIONS          334, 124, 146, 43
#define POS_GROUP_STATISTICS       334, 171, 164, 93
#define POS_1096                   419, 245, 49, 14
#define POS_LABEL_AVG_ROAMING      346, 247, 67, 8
#define POS_LABEL_AVG_ROAMING_UNIT 472, 247, 18, 8
#define POS_LOGO                   442, 88, 58, 20
#define POS_SECONDS_BAR_CHECK      419, 151, 58, 10
#define POS_SECONDS_BAR            137, 38, 110, 10

/* ---- Dialog 100, About: what differs by build ---------------------------- */

#define ABOUT_SIZE                 235, 242
#define POS_ABOUT_OK               93, 222, 50, 14
#define POS_ABOUT_GROUP_NOTES      13, 73, 207, 145
#define POS_ABOUT_NOTE_LIABILITY   23, 85, 192, 42
#define POS_ABOUT_NOTE_TIMED       23, 159, 192, 26
#define POS_ABOUT_NOTE_SPEED       23, 131, 192, 26
#define POS_ABOUT_NOTE_ROAMING     23, 187, 192, 26
#define POS_1100                   78, 64, 80, 8

/* ---- Dialog 129, rules excerpt: what differs by build ------------------- */

#define RULES_SIZE                 334, 190
#define POS_RULES_OK               141, 169, 50, 14
#define POS_RULES_GROUP            7, 26, 320, 140
#define POS_RULES_NOTE_TOTAL       40, 151, 254, 8
#define RULES_LINE_LAP_1           "Runde  1           Einführungsrunde min. 11:15 Min, max. 20.00 Min"
#define RULES_TEXT_NOTE_TOTAL      "Achtung: die Gesamtfahrzeit darf 200 Minuten nicht überschreiten"

#endif
