// The key handler: the phone keypad's digits choose views and start or stop the GPS, '*' (F8)
// opens GPS Setup, Enter toggles modes, and the direction pad steps the speed alarm in the
// Speed view and pans or zooms the Map view. Called for WM_KEYDOWN by the main window and the
// Satellite Statistics dialog. Keys not listed, and listed keys in other views, do nothing.
#pragma once
#include "platform/types.h"

void OnKeyDown(HWND window, UINT vk);
// WM_KEYUP: in the Map view, releasing an arrow key ends keyboard panning and zooming.
void OnKeyUp(HWND window, UINT vk);

// A desktop's mouse wheel over the main window: in the Map view each notch zooms as Up (away
// from the user) or Down does in zoom mode, whatever the arrow keys are set to.
void OnMouseWheel(HWND window, int delta);

// Pan acceleration, for every arrow key-down that pans: counts the press; from the fourth on,
// panStep grows by LayoutUnit / 5 up to ScaleBarLength.
void AcceleratePan();
// The same rule as a pure step: panStep after the press numbered `pressCount` (1 first).
int NextPanStep(int pressCount, int panStep, int layoutUnit, int scaleBarLength);

// The command that a Speed-view arrow key sends for the alarm as it is: Left steps the limit
// down (50 switches the alarm off), Right steps it up (off gives 50, 120 stays). 0: none.
int AlarmStepCommand(UINT vk, int alarmOn, int limit);

// The error beep: the program's sound resource 114, played asynchronously.
void Beep();
