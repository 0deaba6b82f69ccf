#include "shell/key_state.h"

int arrowKeyMode = 0;
int savedArrowKeyMode = 0;
int repeatCount = 0;
int panStep = 1;
int panRequest = PAN_NONE;
int zoomRequest = ZOOM_NONE;
int CompassMode = 1;
int refPointPickIndex = 0;
