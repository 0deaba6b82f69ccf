// Load Map: an image file picked with the file browser becomes the loaded map, fitted to the
// map area, with the reference points stored for it and, when they calibrate, placed on the world.
#pragma once
#include "platform/types.h"
#include "resources/program_resources.h"

// 1 when a map was loaded. 0 when the browser was cancelled (nothing changes), when the file
// does not decode (its message; the previous map stays) or when the bitmap's size cannot be
// read ("Read Image Information failed!"; no map is loaded any more).
int LoadMap(HWND owner, const RECT &mapViewRect);
