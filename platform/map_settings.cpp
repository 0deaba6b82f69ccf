/*
 * Passes on the profile's zoom value unchanged, -1 included, at each call.
 */
#include "platform/map_settings.h"

#include "platform/internal/profile.h"

int GetTileZoomSetting() { return PlatformProfile().tileZoom; }
