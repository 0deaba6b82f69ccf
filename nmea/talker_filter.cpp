/*
 * Holds the talker list the parser checks against, GP alone until LoadTalkerFilter fetches the
 * device's list and passes it through SetTalkerFilter.
 */
#include "nmea/talker_filter.h"

TalkerFilter talkerFilter = {1, {{'G', 'P'}}, 0};

void SetTalkerFilter(const char (*codes)[2], int count) {
    // An empty list changes nothing, so the filter in force stays.
    if (count < 1) return;
    if (count > PLATFORM_NMEA_TALKERS_MAX) count = PLATFORM_NMEA_TALKERS_MAX;
    talkerFilter.count = count;
    for (int i = 0; i < count; ++i) {
        talkerFilter.codes[i][0] = codes[i][0];
        talkerFilter.codes[i][1] = codes[i][1];
    }
    talkerFilter.beyondGp = !(count == 1 && codes[0][0] == 'G' && codes[0][1] == 'P');
}

void LoadTalkerFilter() {
    char codes[PLATFORM_NMEA_TALKERS_MAX][2];
    SetTalkerFilter(codes, GetNmeaTalkers(codes, PLATFORM_NMEA_TALKERS_MAX));
}
