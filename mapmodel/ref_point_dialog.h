// The Set Ref. Point dialog (111): the latitude and longitude of the reference point being set,
// in degrees, minutes and seconds with a hemisphere each, and whether it is enabled. Full screen
// with the Done button and menu bar 104 ("Insert GPS Coord.", "Cancel"). OK stores the point at
// the image position under the view centre, saves the map's file and recalibrates.
#pragma once
#include "platform/types.h"

enum : int { DIALOG_REF_POINT = 111, MENU_REF_POINT_DIALOG = 104 };

enum : int {
    IDC_LAT_DEGREES = 1003, IDC_LAT_MINUTES = 1004, IDC_LAT_SECONDS = 1005,
    IDC_LON_DEGREES = 1007, IDC_LON_MINUTES = 1008, IDC_LON_SECONDS = 1009,
    IDC_LAT_HEMISPHERE = 1010, IDC_LON_HEMISPHERE = 1011, IDC_REF_ENABLED = 1013,
    IDC_LAT_DEGREE_LABEL = 1111,  // 1111..1113 "Degree:", "Minute:", "Second:"
    IDC_LON_HEMISPHERE_LABEL = 1114,
    IDC_LON_DEGREE_LABEL = 1115,  // 1115..1117
    IDC_LAT_HEMISPHERE_LABEL = 1118,
    IDC_LAT_GROUP = 1119, IDC_LON_GROUP = 1120, IDC_REF_TEXT_LINE = 1121,
};

enum : int { CMD_INSERT_GPS_COORD = 40198, CMD_REF_DIALOG_CANCEL = 40004 };

enum : int {
    IDS_ENABLE_REF_POINT = 40111, IDS_NORTH = 40119, IDS_SOUTH = 40120, IDS_EAST = 40121, IDS_WEST = 40122,
    IDS_INSERT_GPS_COORD = 40195,
};

// Runs the dialog for refPointPickIndex over `owner`: IDOK or IDCANCEL.
INT_PTR RunSetRefPointDialog(HWND owner);
INT_PTR RefPointDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Registers dialog 111, menu bar 104 and the dialog's texts (the run does it itself).
void RegisterRefPointDialogResources();

// Where the 20 controls go for LayoutUnit u, the client rectangle and lw, the width of
// "Second:" in a bold font of height u.
enum { REF_DIALOG_CONTROLS = 20 };
struct RefPointDialogLayout {
    int ids[REF_DIALOG_CONTROLS];
    RECT rects[REF_DIALOG_CONTROLS];
};
RefPointDialogLayout ComputeRefPointDialogLayout(int u, RECT client, int lw);
