/*
 * Passes on the profile's reconnect value unchanged, looked up at each call.
 */
#include "platform/link_settings.h"

#include "platform/internal/profile.h"

int GetLinkReconnectSetting() { return PlatformProfile().linkReconnect; }
