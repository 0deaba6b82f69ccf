// The follow pause: for 10 s after the user zooms or pans while the GPS runs, new fixes do not
// scroll the map (FollowPaused, mapmodel/map_state.h). A window timer of the main window.
#pragma once
#include "platform/types.h"

enum : UINT { FOLLOW_PAUSE_TIMER = 1026, FOLLOW_PAUSE_MS = 10000 };

// Sets FollowPaused and (re)starts the 10 s timer; "Create Track Move Timer failed!" if it
// cannot be made (FollowPaused then stays set until the next start or EndFollowPause).
void StartFollowPause(HWND window);
// Clears FollowPaused and stops the timer (a switch of map mode, a pick, the timer itself).
void EndFollowPause(HWND window);
