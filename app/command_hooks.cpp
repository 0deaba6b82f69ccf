// FIXME: stand-ins until the map loader, the POI files and the
// Options dialog are written.
#include "app/command_hooks.h"

#include "platform/types.h"

int LoadMapIntoView(HWND) { return 0; }

const wchar_t *LoadedMapName() { return L""; }

int AddPoiFromFile(HWND) { return 0; }

void DeletePoiIcons() {}

void RunOptionsDialog(HWND) {}
