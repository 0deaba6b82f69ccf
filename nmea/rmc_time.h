// RMC time synchronisation: the receiver's UTC date and time become the local date-time of the
// fix, and the user interface is told so it can restart its one-second clock.
//
//   utcDate "190107"      -> 2007-01-19 (the year is "20" followed by the last two digits)
//   utcTime "143045.250"  -> 14:30:45, 250 ms (".5" gives 5 ms: the digits are read as written)
#pragma once
#include "nmea/gps_fix.h"
#include "platform/types.h"

// Calendar fields from the RMC text, read as integers; missing characters read as nothing, so an
// empty date gives year 20, month 0, day 0 (which the platform then rejects).
void RmcCalendarTime(const char *utcDate, const char *utcTime, SYSTEMTIME *out);

// Runs after a checksum-valid RMC: when a synchronisation is pending, clears it, sets localTime
// (0 when the platform rejects the date-time or cannot shift it) and sends WM_APP_RMC_TIME to the
// notification window, if there is one. Whatever the RMC status character says.
void SyncLocalTimeFromRmc(GpsFix *fix);

// The window that carries this thread's time messages in place of the notification window; null
// unless set. The serial reader parses into a record of its own and sets it to the link's window,
// which gives the record the program shows the new localTime before it passes WM_APP_RMC_TIME on
// (gps/serial_link.h): a paint between the two must not show the old time with the clock running.
extern thread_local HWND rmcTimeRelay;
