// The program's global objects, each declared and defined by its owner: the one serial link and
// the track and POI lists. They exist before the main window is created and live until the
// process ends.
#pragma once
#include "gps/serial_link.h"
#include "mapview/poi_records.h"
#include "mapview/track_lists.h"
