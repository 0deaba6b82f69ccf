#include "mapview/zoom_hooks.h"

// FIXME: stand-ins until the Map view rendering keeps its zoom tables.
void ClearWorldZoomHistory() {}

void ClearMapZoomHistory() {}
