/*
 * Sorts an SNR value or a satellite entry's SNR text into a class and gives each class its fill
 * colour.
 */
#include "views/snr_colour.h"

#include "nmea/fix_values.h"

SnrClass SnrColourScale(int snr) {
    // Rejecting both ends first lets the tests below check upper bounds alone: 10 is still red, 11
    // is orange.
    if (snr < 1 || snr > 99) return SNR_NOT_TRACKED;
    if (snr <= 10) return SNR_RED;
    if (snr <= 20) return SNR_ORANGE;
    if (snr <= 30) return SNR_YELLOW;
    if (snr <= 40) return SNR_GREEN;
    if (snr <= 50) return SNR_TEAL;
    return SNR_BLUE;
}

SnrClass SnrClassOfEntry(const SatelliteEntry &entry) {
    return SnrColourScale(TextToInt(entry.snr, static_cast<int>(sizeof entry.snr)));
}

COLORREF SnrClassColour(SnrClass snrClass) {
    switch (snrClass) {
    case SNR_RED: return RGB(255, 0, 0);
    case SNR_ORANGE: return RGB(255, 153, 0);
    case SNR_YELLOW: return RGB(255, 255, 0);
    case SNR_GREEN: return RGB(102, 204, 0);
    case SNR_TEAL: return RGB(0, 204, 204);
    case SNR_BLUE: return RGB(0, 102, 255);
    // Covers SNR_NOT_TRACKED as well as a value outside the enum.
    default: return RGB(255, 255, 255);
    }
}
