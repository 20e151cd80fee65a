/* Identifiers of the program's resources, shared by the resource scripts and the C++ code.
   The controls of the dialogs keep the plain numbers of the control tables; ui/ControlIds.h names those that the code addresses. */
#ifndef LAPWATCH_RESOURCE_H
#define LAPWATCH_RESOURCE_H

#define IDD_ABOUT           100  /* dialog: About box */
#define IDS_ABOUT_MENU_ITEM 101  /* string: the About entry of the system menu */
#define IDD_MAIN            102  /* dialog: main window */
#define IDI_PROGRAM         128  /* icon: the application icon */
#define IDD_RULES           129  /* dialog: excerpt of the trial regulations */
#define IDI_START           130  /* icon: stopwatch dial on the start button 1001 */
#define IDB_LOGO            133  /* bitmap: the maker's logo in the main window */

#ifndef IDC_STATIC
#define IDC_STATIC          (-1) /* controls that the code never addresses */
#endif

#endif
