// GSV cycles of several talkers sharing the record's satellite table, when more talkers than GP
// are taken.
//
// GP's cycle is assembled in the record exactly as when GP alone is taken; every other talker
// assembles its own cycle with its own message counts. After each GSV sentence the table shows
// GP's entries first, then the last complete cycle of each other talker in the order they
// completed, cut at the table's twelve slots and sorted by PRN; satellitesInView is the sum of
// their in-view counts. While no other talker has a current cycle the record is GP's alone,
// byte for byte.
//
// A round ends when a talker completes a second cycle in it; a talker whose last cycle is older
// than the round before is dropped, so a constellation the receiver stops reporting leaves the
// table within about two of its output seconds. A record whose table was cleared from outside
// (Stop GPS) drops the other talkers' cycles too.
#pragma once
#include "nmea/gps_fix.h"
#include "nmea/nmea_fields.h"

// One checksum-valid GSV sentence of the listed talker whose two letters are at `talker`.
void ParseTalkerGsvFields(GpsFix *fix, const char *talker, NmeaFieldCursor *fields);

// Forgets every other talker's cycle (all zero, as at start).
void ResetTalkerGsv();
