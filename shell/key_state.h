// State the keys share with the map buttons, the Map view's paint and the picking of a
// reference point.
#pragma once

// What the next Map view paint does: panRequest 0 none, 1 up, 2 down, 3 left, 4 right;
// zoomRequest 0 none, 1 in, 2 out.
enum : int { PAN_NONE = 0, PAN_UP = 1, PAN_DOWN = 2, PAN_LEFT = 3, PAN_RIGHT = 4 };
enum : int { ZOOM_NONE = 0, ZOOM_IN = 1, ZOOM_OUT = 2 };

struct KeyState {
    // 0: the up and down keys zoom; 1: all four arrow keys pan. Enter toggles it in the Map view.
    int arrowKeyMode;
    // arrowKeyMode as it was before a press or a reference-point pick changed it.
    int savedArrowKeyMode;
    // Arrow key-downs (or held map-button repeats) since the press; drives the pan acceleration.
    int repeatCount;
    // Pixels of one pan step: 1 at rest, growing while a pan key repeats.
    int panStep;
    int panRequest;
    int zoomRequest;
    // The compass figure's mode (1 or 2), toggled by Enter in the GPS Info and Compass views.
    int CompassMode;
    // The reference point being set, 0 to 4, while RefPointPickMode lasts.
    int refPointPickIndex;
};
extern KeyState keyState;

// Back to the values of process start.
void ResetKeyState();
