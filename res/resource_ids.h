// The numbers of the program's Windows resources and commands, for the resource script and
// the code alike: macros only, which the resource compiler understands.
#ifndef MATHWALL2_RES_RESOURCE_IDS_H
#define MATHWALL2_RES_RESOURCE_IDS_H

// The program's icon.
#define IDR_MAINFRAME 128
// The label of the About item in the main window's system menu.
#define IDS_ABOUTBOX 101
// The About item's command. The system keeps the low four bits of system commands for itself.
#define IDM_ABOUTBOX 0x0010

#endif
