// Signal-to-noise classes shared by the GPS Info bars, the Satellite graph and the mini sky plot.
//
//   SNR (dB)     class        RGB
//   0 or empty   not tracked  white fill with an outline
//   1..10        red          255,   0,   0
//   11..20       orange       255, 153,   0
//   21..30       yellow       255, 255,   0
//   31..40       green        102, 204,   0
//   41..50       teal           0, 204, 204
//   51..99       blue           0, 102, 255
//
// A receiver never sends other values; a negative SNR or one above 99 is drawn as not tracked,
// so every value has a class and its own pen and brush.
#pragma once
#include "nmea/gps_fix.h"
#include "platform/types.h"

enum SnrClass {
    SNR_NOT_TRACKED = 0,
    SNR_RED = 1,
    SNR_ORANGE = 2,
    SNR_YELLOW = 3,
    SNR_GREEN = 4,
    SNR_TEAL = 5,
    SNR_BLUE = 6,
};

// The class of an SNR value.
SnrClass SnrColourScale(int snr);
// The class of a satellite entry's snr text (empty text is 0).
SnrClass SnrClassOfEntry(const SatelliteEntry &entry);
// Fill colour of a class (white for not tracked).
COLORREF SnrClassColour(SnrClass snrClass);
