// What the commands, keys and the main window call of parts not written yet: the map loader,
// POI files, the Options and Satellite Statistics dialogs.
//
// FIXME: command_hooks.cpp holds stand-ins (nothing loaded, every dialog cancelled); each part
// replaces its own when it arrives.
#pragma once
#include "platform/types.h"

// Load Map: the file browser and the image loader into MapViewRect. 1 when a map was loaded.
int LoadMapIntoView(HWND window);
// The loaded map's name (its file name up to the first full stop), "" without a map.
const wchar_t *LoadedMapName();

// Add POI: loads the POI icons if needed (with their failure message) and lets the user pick a
// POI file. 1 when one was added.
int AddPoiFromFile(HWND window);
// Exit: deletes the POI icon bitmap.
void DeletePoiIcons();

// The Options dialog (182), unless it is open already.
void RunOptionsDialog(HWND window);
