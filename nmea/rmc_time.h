// RMC time synchronisation: the receiver's UTC date and time become the local date-time of the
// fix. Telling the user interface (WM_APP_RMC_TIME) is the reader's part (gps/serial_link.h).
//
//   utcDate "190107"      -> 2007-01-19 (the year is "20" followed by the last two digits)
//   utcTime "143045.250"  -> 14:30:45, 250 ms (".5" gives 5 ms: the digits are read as written)
#pragma once
#include "nmea/gps_fix.h"
#include "platform/types.h"

// Calendar fields from the RMC text, read as integers; missing characters read as nothing, so an
// empty date gives year 20, month 0, day 0 (which the platform then rejects).
void RmcCalendarTime(const char *utcDate, const char *utcTime, SYSTEMTIME *out);

// Runs after a checksum-valid RMC: when a synchronisation is pending, clears it and sets localTime
// (0 when the platform rejects the date-time or cannot shift it), whatever the RMC status
// character says. True when it did.
bool SyncLocalTimeFromRmc(GpsFix *fix);
