#include "shell/settings.h"

int showMap = 1;
int showTrack = 1;
int showRefPoints = 1;
int showPoi = 1;
int useBluetooth = 1;
int baudIndex = 0;
int comPort = 0;
int trackLoggerEnabled = 0;
int trackIntervalMs = 10000;
int speedAlarmLimit = 50;
int speedAlarmOn = 0;
UnitSystem unitSystem = UNIT_METRIC;
wchar_t btDeviceName[BT_DEVICE_NAME_LENGTH] = {};
uint64_t btDeviceAddress = 0;
int autoBluetoothPower = 0;
int keepBacklightOn = 1;
int logNmea = 0;
int storageLocation = 0;
int storageCardPresent = 0;

namespace {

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

int ValidSpeedAlarmLimit(int limit) { return limit >= 50 && limit <= 120 && limit % 10 == 0 ? limit : 50; }
