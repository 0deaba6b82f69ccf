// The program's settings: plain globals read in place by every part of the program. They hold
// these initial values from process start; LoadOptions overwrites them from the options file
// after the main window exists, SaveOptions stores them at Exit.
//
// A value the options file holds outside its setting's choices is replaced by the initial value
// when the file is loaded. Code that turns a setting into a table index or a port name still goes
// through the Valid... accessors below, which fall back to the initial value the same way.
#pragma once
#include <cstdint>

#include "platform/types.h"

// 0 Metric, 1 Imperial, 2 Nautical.
typedef int UnitSystem;
enum : int { UNIT_METRIC = 0, UNIT_IMPERIAL = 1, UNIT_NAUTICAL = 2 };

enum { BT_DEVICE_NAME_LENGTH = 258 };  // characters, terminating NUL included

// The settings in one record under their own names; its initial values are those of process
// start, which ResetSettings puts back.
struct Settings {
    int showMap;             // draw the loaded map image
    int showTrack;           // draw the tracks
    int showRefPoints;       // draw the reference-point numbers
    int showPoi;             // draw the points of interest
    int useBluetooth;        // Bluetooth receiver through a virtual port; 0: wired on comPort
    int baudIndex;           // GPS Setup baud list: 0 4800, 1 9600, 2 14400, 3 19200, 4 38400, 5 57600
    int comPort;             // COM port 0..9 of a wired receiver
    int trackLoggerEnabled;  // samples also go to the track log file
    int trackIntervalMs;     // 10000, 20000, 30000 or 60000
    int speedAlarmLimit;     // 50..120 in steps of 10, in the current speed unit
    int speedAlarmOn;        // the speed alarm is armed
    UnitSystem unitSystem;
    wchar_t btDeviceName[BT_DEVICE_NAME_LENGTH];  // the chosen Bluetooth receiver; empty: none
    uint64_t btDeviceAddress;                     // its address; 0: none chosen
    int autoBluetoothPower;  // radio on at Start GPS, off again at Exit
    int keepBacklightOn;     // hold the backlight at full power while running
    int logNmea;             // write the raw NMEA log (also read by the reader thread)
    int storageLocation;     // 0 device memory, 1 storage card
    int storageCardPresent;  // "\Storage Card" exists; run time only, never stored
};
extern Settings settings;

void ResetSettings();

enum { BAUD_RATE_COUNT = 6, COM_PORT_COUNT = 10 };

// Index-safe views of the settings: the value itself when in range, else the initial value.
int ValidBaudIndex(int index);            // 0..5, else 0
DWORD BaudRateFromIndex(int index);       // 4800 .. 57600; out of range gives 4800
int ValidComPort(int port);               // 0..9, else 0 (so "COM%d:" always fits its field)
UnitSystem ValidUnitSystem(int system);   // 0..2, else Metric
int ValidStorageLocation(int location);   // 0 or 1, else 0
int ValidTrackIntervalMs(int intervalMs); // 10000, 20000, 30000 or 60000, else 10000
int ValidSpeedAlarmLimit(int limit);      // 50, 60, .. 120, else 50
