// Platform-internal: the time zone and locale set-up behind timefmt.h (backends and tests).
#pragma once
#include "platform/timefmt.h"

// Sets the host time zone to the device profile's [clock] zone (the test backend calls this at
// start). Returns false (and uses UTC) when the zone is unknown.
bool PlatformApplyTimeZone();
// Sets the time zone by IANA name ("Europe/Berlin", "UTC").
bool PlatformSetTimeZone(const char *zone);
// Chooses the locale of GetDateFormatW/GetTimeFormatW: "C" (the default: fixed English forms) or
// nullptr / "" for the user's locale from the environment (LC_ALL, LC_TIME, LANG), as the real
// backend does at start. Returns false (and keeps "C") when the locale is not installed.
bool PlatformSetTimeLocale(const char *name);
