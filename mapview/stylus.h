// The stylus on the main window: the strip's launcher buttons and alarm cells in every view, the
// compass rose and the Speed view's unit name, and in the Map view its buttons (a press acts at
// once, and again every 200 ms after a 100 ms pause while held), dragging the map or the
// reference-point cursor, and tap-and-hold on the loaded map for the "Set Ref Point" pop-up.
#pragma once
#include "platform/types.h"

// Stylus state, shown by the script runner.
struct StylusState {
    int stylusDown;     // set on press, cleared on release and after the pop-up menu
    int heldButton;     // 0 none; map button 1 up, 2 down, 3 left, 4 right, 5 zoom in, 6 zoom out
    int buttonPressed;  // the press started on a map button
    POINT lastStylusPoint;
};
extern StylusState stylusState;

// Back to the values of process start: nothing pressed.
void ResetStylusState();

enum : UINT { MAP_BUTTON_PAUSE_MS = 100, MAP_BUTTON_REPEAT_MS = 200 };

void OnStylusDown(HWND window, int x, int y);
void OnStylusMove(HWND window, int x, int y);
void OnStylusUp(HWND window);

// 1 when a launcher button was hit and its command sent (never while a reference point is
// picked). The loaded-map button without a map asks to load one and counts as not hit.
int HitLauncher(HWND window, int x, int y);
// 1 when an alarm cell was hit and its command sent.
int HitAlarmCell(HWND window, int x, int y);
// 1 when a map button of the Map view was hit: it becomes heldButton with its request and
// arrowKeyMode. `atPress` keeps the arrowKeyMode of the press for the release.
int HitMapButton(HWND window, int x, int y, int atPress);
// 1 when (x, y) lies on the map content (bounds included).
int IsInsideMapArea(HWND window, int x, int y);
// 1 when the platform's recogniser reports the context-menu gesture for a press at (x, y).
int IsTapAndHold(HWND window, int x, int y);
