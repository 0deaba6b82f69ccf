/*
 * Copies the profile's two-letter talkers into the caller's array, with GP as the fallback.
 */
#include "platform/nmea_talkers.h"

#include "platform/internal/profile.h"

int GetNmeaTalkers(char (*codes)[2], int max) {
    int count = 0;
    for (const std::string &talker : PlatformProfile().nmeaTalkers) {
        if (count >= max) break;
        if (talker.size() != 2) continue;
        codes[count][0] = talker[0];
        codes[count][1] = talker[1];
        ++count;
    }
    // With max 0 nothing is written and 0 is returned.
    if (count == 0 && max > 0) {
        codes[0][0] = 'G';
        codes[0][1] = 'P';
        count = 1;
    }
    return count;
}
