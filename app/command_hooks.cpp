// FIXME: stand-ins until the POI files and the Options dialog are written.
#include "app/command_hooks.h"

#include "platform/types.h"

int AddPoiFromFile(HWND) { return 0; }

void DeletePoiIcons() {}

void RunOptionsDialog(HWND) {}
