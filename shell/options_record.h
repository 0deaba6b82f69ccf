// OptionsRecord: the 600-byte options file, little-endian, 32-bit words unless noted, written
// and read as one block.
//
//   offset size  field               built-in default
//        0    4  showMap             1
//        4    4  showTrack           1
//        8    4  showRefPoints       1
//       12    4  showPoi             1
//       16    4  useBluetooth        1
//       20    4  baudIndex           0
//       24    4  comPort             0
//       28    4  trackLoggerEnabled  0
//       32    4  trackIntervalMs     10000
//       36    4  speedAlarmLimit     50
//       40    4  speedAlarmOn        1   (the setting itself starts at 0)
//       44    4  unitSystem          0
//       48   12  reserved            0   kept as read and written back unchanged
//       60  516  btDeviceName        0   258 UTF-16 units, NUL-terminated
//      576    8  btDeviceAddress     0   64-bit, low word first
//      584    4  autoBluetoothPower  0
//      588    4  keepBacklightOn     1
//      592    4  logNmea             0
//      596    4  storageLocation     0
//
// The record in memory holds the same values; EncodeOptionsRecord and DecodeOptionsRecord are
// the only way between it and the file's bytes, so the layout does not depend on the compiler.
#pragma once
#include <cstdint>

#include "platform/types.h"

enum {
    OPTIONS_RECORD_SIZE = 600,
    OPTIONS_RESERVED_BYTES = 12,
    OPTIONS_NAME_UNITS = 258,
};

// Byte offsets of the fields in the file.
enum : int {
    OPT_SHOW_MAP = 0, OPT_SHOW_TRACK = 4, OPT_SHOW_REF_POINTS = 8, OPT_SHOW_POI = 12,
    OPT_USE_BLUETOOTH = 16, OPT_BAUD_INDEX = 20, OPT_COM_PORT = 24, OPT_TRACK_LOGGER = 28,
    OPT_TRACK_INTERVAL = 32, OPT_SPEED_ALARM_LIMIT = 36, OPT_SPEED_ALARM_ON = 40,
    OPT_UNIT_SYSTEM = 44, OPT_RESERVED = 48, OPT_BT_NAME = 60, OPT_BT_ADDRESS = 576,
    OPT_AUTO_BT_POWER = 584, OPT_KEEP_BACKLIGHT = 588, OPT_LOG_NMEA = 592,
    OPT_STORAGE_LOCATION = 596,
};

struct OptionsRecord {
    int32_t showMap;
    int32_t showTrack;
    int32_t showRefPoints;
    int32_t showPoi;
    int32_t useBluetooth;
    int32_t baudIndex;
    int32_t comPort;
    int32_t trackLoggerEnabled;
    int32_t trackIntervalMs;
    int32_t speedAlarmLimit;
    int32_t speedAlarmOn;
    int32_t unitSystem;
    BYTE reserved[OPTIONS_RESERVED_BYTES];
    WCHAR16 btDeviceName[OPTIONS_NAME_UNITS];  // the file's units exactly, even after the NUL
    uint64_t btDeviceAddress;
    int32_t autoBluetoothPower;
    int32_t keepBacklightOn;
    int32_t logNmea;
    int32_t storageLocation;
};

// The built-in defaults of the table above.
OptionsRecord DefaultOptionsRecord();
// record -> the 600 bytes of the file.
void EncodeOptionsRecord(const OptionsRecord *record, BYTE *bytes);
// The 600 bytes of the file -> record.
void DecodeOptionsRecord(const BYTE *bytes, OptionsRecord *record);
