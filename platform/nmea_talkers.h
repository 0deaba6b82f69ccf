// The talkers of the receiver the device has: which NMEA talker ids (GP, GN, GL ...) the program
// takes position, DOP and satellite sentences from. The device profile lists them; GP alone is
// the default.
#pragma once

enum { PLATFORM_NMEA_TALKERS_MAX = 8 };

// Writes the two letters of each listed talker into codes (no NUL) and returns how many, at most
// `max`; at least 1.
int GetNmeaTalkers(char (*codes)[2], int max);
