// The NMEA 0183 sentence parser: fills the fix record from one batch of received bytes.
//
//   $GPGGA,143045.000,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47
//          1          2         3 4          5 6 7  8   9     10 11  12
//
// Only RMC, GGA, GSA and GSV of the listed talkers (nmea/talker_filter.h; GP alone unless the
// device lists more) are recognised, and only complete sentences
// whose checksum matches: the XOR of every byte from the header's first character up to the
// '*', written as two upper-case hex digits. Anything else, a sentence broken by a '$' or cut
// off by the end of the batch, is dropped and leaves the record as it was.
//
// Fields kept (NMEA field numbers, 1 = the first after the header's comma):
//   GPRMC 1 utcTime, 2 rmcStatus, 3 latitude, 4 latHemisphere, 5 longitude, 6 lonHemisphere,
//         7 speedKnots, 8 courseDegrees, 9 utcDate
//   GPGGA 6 ggaQuality, 7 satellitesUsed, 9 altitude, 10 altitudeUnit, 11 geoidSeparation,
//         12 geoidUnit
//   GPGSA 2 fixMode, 15 pdop, 16 hdop, 17 vdop
//   GPGSV see nmea/gsv_assembly.h
// Each type clears its group of the record first, so a short sentence leaves the rest empty.
// Over-long fields are cut to their width. The parser allocates nothing: it finds '$' and '*' with
// memchr, sums the bytes between them in one pass and cuts each type's fields from a table.
#pragma once
#include "nmea/gps_fix.h"
#include "nmea/gsv_assembly.h"

// `text`: a NUL-terminated batch (at most 2047 bytes from the serial reader). A null pointer or
// an empty text does nothing. Called on the reader thread only.
void ParseNmeaBuffer(GpsFix *fix, const char *text);
