// What the commands, keys and the main window call of parts not written yet: the map loader,
// the reference-point dialog, POI files, the Options and Satellite Statistics dialogs, and the
// stylus on the map.
//
// FIXME: command_hooks.cpp holds stand-ins (nothing loaded, every dialog cancelled, the stylus
// ignored); each part replaces its own when it arrives.
#pragma once
#include "platform/types.h"

// Load Map: the file browser and the image loader into MapViewRect. 1 when a map was loaded.
int LoadMapIntoView(HWND window);
// The loaded map's name (its file name up to the first full stop), "" without a map.
const wchar_t *LoadedMapName();

// The Set Ref. Point dialog (111) for refPointPickIndex: IDOK or IDCANCEL.
INT_PTR RunSetRefPointDialog(HWND window);

// Stylus on the main window: the strip, the map buttons, dragging and tap-and-hold.
void OnStylusDown(HWND window, int x, int y);
void OnStylusMove(HWND window, int x, int y);
void OnStylusUp(HWND window);
