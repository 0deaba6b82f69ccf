// GPX files where the program reads track logs and POI files: a GPX track as the viewed log, GPX
// waypoints as the points of interest of one added file.
//
// Both read into fresh lists and take them only once the whole document has been read, so a
// file refused as not well-formed XML keeps nothing: "NAME cannot be read as GPX: WHY at line
// N.\n\nPress OK to continue..." (caption "Satrova", error icon), and what was shown before
// stays. Both stop at the caps of the other readers and note the cut (mapview/point_caps.h).
#pragma once
#include "mapview/poi_records.h"
#include "platform/types.h"

// Reads viewedLogPath (a GPX file) into viewedLogWorld and viewedLogMap as ReadViewedLog reads a
// log: every <trkpt> of every <trkseg> of every <trk> in file order, else, when the file has no
// <trk>, every <rtept> of its routes. Each point's time is its <time> in local time (0 without
// one). 1 on success; 0 after "Open Track Log failed!" or the refusal, the lists then unchanged.
int ReadViewedGpx(HWND window);

// Reads the <wpt>s of the GPX file at `path` into `file` (appending, at most `room`), each with
// the icon of its <type>, else of its <sym>, else file->iconIndex. 1 when read; 0 after "Open POI
// File failed!" or the refusal, `file` then unchanged.
int ReadGpxPoiFile(HWND window, const wchar_t *path, PoiFile *file, int room);
