/*
 * Converts the options between the struct in memory and the bytes of the file, one field at a time
 * at the fixed OPT_ offsets. EncodeOptionsRecord and DecodeOptionsRecord mirror each other through
 * the Put and Get helpers, so a field added to one must be added to the other at the same offset,
 * and to the defaults if it does not start at 0. Nothing here checks a value or a buffer's length:
 * the caller passes at least OPTIONS_RECORD_SIZE bytes.
 */
#include "shell/options_record.h"

#include <cstring>

namespace {

// Goes through uint32_t so that a negative value shifts as plain bits. The low byte comes first:
// 10000 (0x2710) is stored as 10 27 00 00.
void PutWord(BYTE *bytes, int offset, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<BYTE>(v >> (8 * i));
}

// Each byte is made unsigned before the shift, because a top byte of 0x80 or more would otherwise
// run into the sign bit of an int. FF FF FF FF reads back as -1.
int32_t GetWord(const BYTE *bytes, int offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

void PutQuad(BYTE *bytes, int offset, uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

// The widening to 64 bits has to come before the shift, which reaches 56 and would be undefined on
// a 32-bit value.
uint64_t GetQuad(const BYTE *bytes, int offset) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(bytes[offset + i]) << (8 * i);
    return v;
}

}  // namespace

OptionsRecord DefaultOptionsRecord() {
    OptionsRecord record;
    // Also clears the reserved bytes, the whole name and the address, so only the defaults other
    // than 0 are set below.
    std::memset(&record, 0, sizeof record);
    record.showMap = 1;
    record.showTrack = 1;
    record.showRefPoints = 1;
    record.showPoi = 1;
    record.useBluetooth = 1;
    record.trackIntervalMs = 10000;
    record.speedAlarmLimit = 50;
    record.speedAlarmOn = 1;
    record.keepBacklightOn = 1;
    return record;
}

void EncodeOptionsRecord(const OptionsRecord *record, BYTE *bytes) {
    PutWord(bytes, OPT_SHOW_MAP, record->showMap);
    PutWord(bytes, OPT_SHOW_TRACK, record->showTrack);
    PutWord(bytes, OPT_SHOW_REF_POINTS, record->showRefPoints);
    PutWord(bytes, OPT_SHOW_POI, record->showPoi);
    PutWord(bytes, OPT_USE_BLUETOOTH, record->useBluetooth);
    PutWord(bytes, OPT_BAUD_INDEX, record->baudIndex);
    PutWord(bytes, OPT_COM_PORT, record->comPort);
    PutWord(bytes, OPT_TRACK_LOGGER, record->trackLoggerEnabled);
    PutWord(bytes, OPT_TRACK_INTERVAL, record->trackIntervalMs);
    PutWord(bytes, OPT_SPEED_ALARM_LIMIT, record->speedAlarmLimit);
    PutWord(bytes, OPT_SPEED_ALARM_ON, record->speedAlarmOn);
    PutWord(bytes, OPT_UNIT_SYSTEM, record->unitSystem);
    std::memcpy(bytes + OPT_RESERVED, record->reserved, OPTIONS_RESERVED_BYTES);
    // Copies all 258 units without stopping at the NUL, so whatever follows it survives a load and
    // save. The units fill bytes 60 to 575, right up to the address at 576.
    for (int i = 0; i < OPTIONS_NAME_UNITS; ++i) {
        bytes[OPT_BT_NAME + 2 * i] = static_cast<BYTE>(record->btDeviceName[i]);
        bytes[OPT_BT_NAME + 2 * i + 1] = static_cast<BYTE>(record->btDeviceName[i] >> 8);
    }
    PutQuad(bytes, OPT_BT_ADDRESS, record->btDeviceAddress);
    PutWord(bytes, OPT_AUTO_BT_POWER, record->autoBluetoothPower);
    PutWord(bytes, OPT_KEEP_BACKLIGHT, record->keepBacklightOn);
    PutWord(bytes, OPT_LOG_NMEA, record->logNmea);
    PutWord(bytes, OPT_STORAGE_LOCATION, record->storageLocation);
}

// Takes the values as they are found. Range checks are left to the caller, and the name has a NUL
// only if the bytes hold one.
void DecodeOptionsRecord(const BYTE *bytes, OptionsRecord *record) {
    record->showMap = GetWord(bytes, OPT_SHOW_MAP);
    record->showTrack = GetWord(bytes, OPT_SHOW_TRACK);
    record->showRefPoints = GetWord(bytes, OPT_SHOW_REF_POINTS);
    record->showPoi = GetWord(bytes, OPT_SHOW_POI);
    record->useBluetooth = GetWord(bytes, OPT_USE_BLUETOOTH);
    record->baudIndex = GetWord(bytes, OPT_BAUD_INDEX);
    record->comPort = GetWord(bytes, OPT_COM_PORT);
    record->trackLoggerEnabled = GetWord(bytes, OPT_TRACK_LOGGER);
    record->trackIntervalMs = GetWord(bytes, OPT_TRACK_INTERVAL);
    record->speedAlarmLimit = GetWord(bytes, OPT_SPEED_ALARM_LIMIT);
    record->speedAlarmOn = GetWord(bytes, OPT_SPEED_ALARM_ON);
    record->unitSystem = GetWord(bytes, OPT_UNIT_SYSTEM);
    std::memcpy(record->reserved, bytes + OPT_RESERVED, OPTIONS_RESERVED_BYTES);
    for (int i = 0; i < OPTIONS_NAME_UNITS; ++i) {
        record->btDeviceName[i] = static_cast<WCHAR16>(bytes[OPT_BT_NAME + 2 * i] |
                                                       (bytes[OPT_BT_NAME + 2 * i + 1] << 8));
    }
    record->btDeviceAddress = GetQuad(bytes, OPT_BT_ADDRESS);
    record->autoBluetoothPower = GetWord(bytes, OPT_AUTO_BT_POWER);
    record->keepBacklightOn = GetWord(bytes, OPT_KEEP_BACKLIGHT);
    record->logNmea = GetWord(bytes, OPT_LOG_NMEA);
    record->storageLocation = GetWord(bytes, OPT_STORAGE_LOCATION);
}
