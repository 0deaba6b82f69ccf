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
#include "nmea/gsv_assembly.h"
#include "nmea/nmea_fields.h"
#include "platform/nmea_talkers.h"

enum { GSV_GROUP_BYTES = 255 };  // satellitesInView and the twelve entries

struct TalkerCycle {
    char talker[2];
    GsvAssembly assembly;
    char inView[3];                                  // the cycle being assembled
    SatelliteEntry satellites[GPS_SATELLITE_SLOTS];
    char shownInView[3];                             // its last complete cycle
    SatelliteEntry shown[GPS_SATELLITE_SLOTS];
    int round;  // round of the last complete cycle; 0 = none
    int order;  // when it completed
};

// The other talkers' cycles and the rounds; all zero at start.
struct TalkerGsv {
    TalkerCycle others[PLATFORM_NMEA_TALKERS_MAX];
    int otherCount;
    int round;    // the current round, from 1
    int order;    // completions so far
    int gpRound;  // round of GP's last complete cycle
    int merged;   // the record shows the merged table, GP's own is in gpGroup
    unsigned char gpGroup[GSV_GROUP_BYTES];
    unsigned char mergedGroup[GSV_GROUP_BYTES];
};

// One checksum-valid GSV sentence of the listed talker whose two letters are at `talker`; GP's
// cycle is assembled with `gp`, the others in `talkers`.
void ParseTalkerGsvFields(TalkerGsv *talkers, GsvAssembly *gp, GpsFix *fix, const char *talker,
                          NmeaFieldCursor *fields);

// Forgets every other talker's cycle (as at start).
void ResetTalkerGsv(TalkerGsv *talkers);
