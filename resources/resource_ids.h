/* Identifiers of the program's resources and commands, shared by the
   resource script and the code: plain #defines so that the resource
   compiler can read them too. */
#ifndef KELVARIN_RESOURCE_IDS_H
#define KELVARIN_RESOURCE_IDS_H

#define IDR_MAINMENU 101
#define IDB_KELVARIN 301
#define IDR_ACCELERATORS 501
#define IDD_SELECT_PUZZLE 9001
#define IDI_KELVARIN 201

#define IDC_PUZZLE_NUMBER 6001

#define IDM_LOAD_BUILTIN 8001
#define IDM_EXIT 8002
#define IDM_ABOUT 8003
#define IDM_RELOAD 8004
#define IDM_REDO 8005
#define IDM_RESTART 8006
#define IDM_UNDO 8007
#define IDM_OPEN 8009
#define IDM_COPY_SOLUTION 8010
#define IDM_PREVIOUS 8011
#define IDM_NEXT 8012
#define IDM_PASTE_SOLUTION 8013
#define IDM_SAVE_AS 8014
#define IDM_MOVE_UP 8101
#define IDM_MOVE_DOWN 8102
#define IDM_MOVE_LEFT 8103
#define IDM_MOVE_RIGHT 8104

#endif
