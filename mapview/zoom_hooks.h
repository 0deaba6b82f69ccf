// The zoom histories of the Map view's paint, which the map model clears on every reset.
//
// FIXME: the Map view rendering (its per-step zoom tables) is not written yet; zoom_hooks.cpp
// holds do-nothing stand-ins that it replaces.
#pragma once

// Clears worldZoomInSteps, worldZoomOutSteps and the clamped world scale.
void ClearWorldZoomHistory();
// Clears mapZoomInSteps.
void ClearMapZoomHistory();
