/*
 * Holds the one shared record of the map's origin; resetting zeroes it, which means
 * MAP_SOURCE_IMAGE.
 */
#include "mapmodel/map_source.h"

LoadedMapSource mapSource;

void ResetMapSource() { mapSource = LoadedMapSource{}; }
