// GPGSV assembly: the satellite table is filled over the 1 to 4 sentences of one GSV cycle.
//
//   $GPGSV,3,1,10,02,45,120,42,05,12,045,,07,60,300,38,09,33,210,40*hh
//          ^  ^ ^  \_______ up to four groups: PRN, elevation, azimuth, SNR _______/
//          |  | satellites in view
//          |  this message's number
//          messages in the cycle
//
// The table holds GPS_SATELLITE_SLOTS entries; groups that fall beyond the last slot (a fourth
// sentence) are not stored. When the count of groups reaches the in-view count, the stored
// entries (never more than the table holds) are sorted by PRN and the assembly goes idle; the
// next GSV sentence then starts from an empty table.
#pragma once
#include "nmea/gps_fix.h"
#include "nmea/nmea_fields.h"

struct GsvAssembly {
    int nextSlot;          // index in satellites of the next satellite to store
    char expectedCount;    // first character of field 1 of the cycle; 0 = none yet
    char currentMessage;   // first character of field 2 of the last sentence
    int inViewStored;      // satellitesInView has been taken for this cycle
};

// Where a GSV cycle is assembled: the record's own fields, or another talker's copy of them.
struct GsvTable {
    char *satellitesInView;   // 3 bytes
    SatelliteEntry *satellites;  // GPS_SATELLITE_SLOTS entries
};

// Parses the fields of one checksum-valid GPGSV sentence into the record, with GP's state.
void ParseGsvFields(GsvAssembly *state, GpsFix *fix, NmeaFieldCursor *fields);
// The same for any talker's own table and state; true when the sentence completed its cycle.
bool AssembleGsv(GsvTable table, GsvAssembly *state, NmeaFieldCursor *fields);

// The completion sort: the exchange pass over entries 0 .. count-1 in ascending PRN order
// (PRN read as an integer). count is limited to the table's size.
void SortSatellitesByPrn(SatelliteEntry *entries, int count);
