// The raw NMEA log: while logNmea is set, every byte the receiver sends is appended unchanged to
// a file per GPS start, named from the local date and time of the start:
//
//   \My Documents\My GPS\NMEA0183\20070119153045_NMEA0183.log            (storageLocation 0)
//   \Storage Card\My Documents\My GPS\NMEA0183\20070119153045_NMEA0183.log  (1, card present)
//
// With the storage card chosen but absent the path stays as it was. The folder is not made
// again if it has gone: the open fails and the bytes miss the log. Every file failure is silent.
#pragma once
#include "platform/types.h"

struct SerialLink;

enum { NMEA_LOG_NAME_CHARS = 32 };

// "\YYYYMMDDhhmmss_NMEA0183.log" from the local calendar fields (year "%d", the rest "%02d").
void NmeaLogFileName(const SYSTEMTIME &local, wchar_t name[NMEA_LOG_NAME_CHARS]);

// Sets the link's log path from the current local time and storageLocation. Called by
// StartReader when logNmea is set, and by the Options dialog while the GPS runs.
void BuildNmeaLogPath(SerialLink *link);

// Appends `length` bytes, then `moreLength` bytes of `more` (may be null), to the log file in one
// open: create if missing, keep the content, write at the end, close. Reader thread.
void AppendNmeaLog(SerialLink *link, const char *bytes, int length, const char *more, int moreLength);
