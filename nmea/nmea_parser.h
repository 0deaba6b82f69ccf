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
//
// The parser touches nothing but the record and its own state, and sends nothing: an RMC that
// synchronised localTime is reported to the caller, which tells the user interface.
#pragma once
#include "nmea/gps_fix.h"
#include "nmea/gsv_assembly.h"
#include "nmea/gsv_talkers.h"

// What the parser keeps between sentences and batches. The caller owns it (the serial link for
// its reader thread); all zero is the state at start. Kept across Stop GPS.
struct NmeaParser {
    GsvAssembly gsvAssembly;  // GP's cycle, assembled in the record
    TalkerGsv talkerGsv;      // the other listed talkers' cycles
};

// Back to the state at start.
void ResetNmeaParser(NmeaParser *parser);

struct NmeaParseResult {
    int rmcTimeSynced;  // an RMC set localTime (nmea/rmc_time.h)
    const char *rest;   // then: the batch after that RMC, not parsed yet; else null
};

// `text`: a NUL-terminated batch (at most 2047 bytes from the serial reader). A null pointer or
// an empty text does nothing. Parses up to the first RMC that synchronises localTime and stops
// after it, so the reader can send WM_APP_RMC_TIME before the sentences that follow; parsing
// `rest` goes on exactly as if it had not stopped.
NmeaParseResult ParseNmeaSentences(NmeaParser *parser, GpsFix *fix, const char *text);

// The whole batch at once, for callers that tell nobody. Returns the number of RMC sentences
// that synchronised localTime.
int ParseNmeaBuffer(NmeaParser *parser, GpsFix *fix, const char *text);
