/*
 * Holds the one global settings record and the checks that replace a value outside its choices
 * with a fixed fallback.
 */
#include "shell/settings.h"

namespace {

// The values of process start.
constexpr Settings InitialSettings() {
    // Zeroes everything first, so the speed alarm starts off and no Bluetooth receiver is chosen.
    Settings s{};
    s.showMap = 1;
    s.showTrack = 1;
    s.showRefPoints = 1;
    s.showPoi = 1;
    s.useBluetooth = 1;
    s.trackIntervalMs = 10000;
    s.speedAlarmLimit = 50;
    s.unitSystem = UNIT_METRIC;
    s.keepBacklightOn = 1;
    return s;
}

}  // namespace

Settings settings = InitialSettings();

void ResetSettings() { settings = InitialSettings(); }

namespace {

// The options file stores the index, not the rate, so reordering this table would change what
// saved files mean.
const DWORD baudRates[BAUD_RATE_COUNT] = {4800, 9600, 14400, 19200, 38400, 57600};

}  // namespace

int ValidBaudIndex(int index) { return index >= 0 && index < BAUD_RATE_COUNT ? index : 0; }

DWORD BaudRateFromIndex(int index) { return baudRates[ValidBaudIndex(index)]; }

int ValidComPort(int port) { return port >= 0 && port < COM_PORT_COUNT ? port : 0; }

UnitSystem ValidUnitSystem(int system) {
    return system >= UNIT_METRIC && system <= UNIT_NAUTICAL ? system : UNIT_METRIC;
}

int ValidStorageLocation(int location) { return location == 1 ? 1 : 0; }

int ValidTrackIntervalMs(int intervalMs) {
    switch (intervalMs) {
    case 10000: case 20000: case 30000: case 60000: return intervalMs;
    default: return 10000;
    }
}

// Both range and step must fit: 130 fails the first and 55 the second, and each gives 50.
int ValidSpeedAlarmLimit(int limit) { return limit >= 50 && limit <= 120 && limit % 10 == 0 ? limit : 50; }
