// The Map view's zoom: each step takes a tenth of the scale off (in) or adds a ninth (out), and
// the exact amount of every step is kept, so that zooming back to a level returns its scale bit
// for bit however many times the user goes in and out.
#pragma once
#include "mapmodel/zoom_steps.h"
#include "platform/types.h"

// The zoom the keys or map buttons asked for since the last frame (zoomRequest), applied to the
// map shown: the scale, WorldLocalScale, and the world re-anchored so that WorldCentre stays at
// ViewCentre (or the loaded map laid out again). zoomRequest is 0 afterwards.
void ApplyPendingZoom(const RECT &mapViewRect);
