// A small demonstration of the platform, run by the real program and the script runner while
// the program entry is not linked in: one full-screen window of class "Demo" that paints shapes
// and text and shows the last key, the last tap and the seconds since it started. F8 asks a
// yes/no question and the left soft key (F1) shows a note, each in a message box; a dot beside
// the key text shows the last answer (green yes, red no, blue OK).
#pragma once
#include "platform/types.h"

// Creates the window and runs the message loop; returns the quit code.
int PlatformDemoMain(HINSTANCE instance, int showCmd);
