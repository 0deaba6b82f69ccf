// The Set Ref. Point dialog (111): the latitude and longitude of the reference point being set,
// in degrees, minutes and seconds with a hemisphere each, and whether it is enabled. Full screen
// with the Done button and menu bar 104 ("Insert GPS Coord.", "Cancel"). OK stores the point at
// the image position under the view centre, saves the map's file and recalibrates.
#pragma once
#include "platform/types.h"
#include "resources/program_resources.h"

// Runs the dialog for refPointPickIndex over `owner`: IDOK or IDCANCEL.
INT_PTR RunSetRefPointDialog(HWND owner);
INT_PTR RefPointDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// The run registers dialog 111 itself (RegisterRefPointDialogResources).

// Where the 20 controls go for LayoutUnit u, the client rectangle and lw, the width of
// "Second:" in a bold font of height u.
enum { REF_DIALOG_CONTROLS = 20 };
struct RefPointDialogLayout {
    int ids[REF_DIALOG_CONTROLS];
    RECT rects[REF_DIALOG_CONTROLS];
};
RefPointDialogLayout ComputeRefPointDialogLayout(int u, RECT client, int lw);
