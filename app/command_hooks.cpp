// FIXME: stand-ins until the map loader, the reference-point dialog, the POI files, the Options
// dialog and the map interaction are written.
#include "app/command_hooks.h"

#include "platform/types.h"

int LoadMapIntoView(HWND) { return 0; }

const wchar_t *LoadedMapName() { return L""; }

INT_PTR RunSetRefPointDialog(HWND) { return IDCANCEL; }

void OnStylusDown(HWND, int, int) {}

void OnStylusMove(HWND, int, int) {}

void OnStylusUp(HWND) {}
