// What the commands, keys and the main window call of parts not written yet: POI files and
// the Options dialog.
//
// FIXME: command_hooks.cpp holds stand-ins (nothing loaded, every dialog cancelled); each part
// replaces its own when it arrives.
#pragma once
#include "platform/types.h"

// Add POI: loads the POI icons if needed (with their failure message) and lets the user pick a
// POI file. 1 when one was added.
int AddPoiFromFile(HWND window);
// Exit: deletes the POI icon bitmap.
void DeletePoiIcons();

// The Options dialog (182), unless it is open already.
void RunOptionsDialog(HWND window);
