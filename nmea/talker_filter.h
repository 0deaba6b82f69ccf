// Which talkers the parser takes RMC, GGA, GSA and GSV from. GP alone (the default) is the
// program as it always was; a longer list takes a multi-constellation receiver: its GN fix and
// the GSV cycles of every listed constellation (nmea/gsv_talkers.h).
#pragma once
#include "platform/nmea_talkers.h"

struct TalkerFilter {
    int count;
    char codes[PLATFORM_NMEA_TALKERS_MAX][2];
    int beyondGp;  // 1 unless the list is GP alone
};

// Read by the reader thread; set before it starts.
extern TalkerFilter talkerFilter;

// Takes the device's list. Called once at start.
void LoadTalkerFilter();
// Sets the list from `count` two-letter codes (tests, and the load above).
void SetTalkerFilter(const char (*codes)[2], int count);

// Whether the two characters at `talker` are a listed talker.
inline bool TalkerTaken(const char *talker) {
    for (int i = 0; i < talkerFilter.count; ++i)
        if (talker[0] == talkerFilter.codes[i][0] && talker[1] == talkerFilter.codes[i][1]) return true;
    return false;
}
