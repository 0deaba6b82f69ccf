// WM_INITMENUPOPUP: before any pop-up of menu bar 101 opens, every item of "View" and "Menu"
// is enabled, checked, radio-checked or greyed from the current state.
#pragma once
#include "platform/types.h"

void OnInitMenuPopup(HWND window, HMENU popup);

// The radio item of each group for the state given; 0 when none of the group is checked.
int AlarmRadioItem(int alarmOn, int limit);       // 40044 "Off" or 40045..40052
int IntervalRadioItem(int intervalMs);            // 40055..40058
int UnitRadioItem(int unitSystem);                // 40017..40019
int MapRadioItem(int viewId, int mapMode);        // 40029 or 40030 in the Map view
