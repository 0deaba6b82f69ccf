// The 600-byte options record: every field at its offset, little-endian, and back again.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/options_record.h"

namespace {

// Pins the byte layout of the options record by encoding records and comparing the result with
// tables of offset, size and value. ValueAt puts each expected number together from single bytes,
// so the check depends neither on the encoder nor on the host's byte order. DistinctRecord gives
// nearly all fields different values, so two swapped fields show up. The last test goes the other
// way, from arbitrary bytes through the decoder and back.
struct FieldAt {
    const char *name;
    int offset;
    int size;
    uint64_t value;  // the little-endian value of those bytes
};

// The cast comes before the shift because an int cannot be shifted by the 56 bits that the last
// byte of the address needs. Bytes F0 F1 F2 F3 give 0xF3F2F1F0.
uint64_t ValueAt(const BYTE *bytes, int offset, int size) {
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(bytes[offset + i]) << (8 * i);
    return v;
}

OptionsRecord DistinctRecord() {
    OptionsRecord r = DefaultOptionsRecord();
    r.showMap = 0x01020304;
    r.showTrack = 5;
    r.showRefPoints = 6;
    r.showPoi = 7;
    r.useBluetooth = 8;
    // 40 is no valid baud index, as 12 is no valid port and 7 no valid unit system below. The
    // table expects them unchanged, so encoding must not correct values.
    r.baudIndex = 40;
    r.comPort = 12;
    r.trackLoggerEnabled = 9;
    r.trackIntervalMs = 60000;
    r.speedAlarmLimit = 120;
    r.speedAlarmOn = -1;
    r.unitSystem = 7;
    for (int i = 0; i < OPTIONS_RESERVED_BYTES; ++i) r.reserved[i] = static_cast<BYTE>(0xF0 + i);
    r.btDeviceName[0] = 0x0047;    // 'G'
    r.btDeviceName[1] = 0xD83D;    // a surrogate pair
    r.btDeviceName[2] = 0xDEF0;
    // Unit 257 lies at 60 + 2 * 257 = 574, directly before the address at 576.
    r.btDeviceName[257] = 0xBEEF;  // the last unit
    r.btDeviceAddress = 0x0011223344556677ull;
    r.autoBluetoothPower = 10;
    r.keepBacklightOn = 11;
    r.logNmea = 12;
    r.storageLocation = 0x7FFFFFFF;
    return r;
}

TEST(OptionsRecord, FieldsAtTheirOffsetsLittleEndian) {
    const FieldAt table[] = {
        {"showMap", 0, 4, 0x01020304},
        {"showTrack", 4, 4, 5},
        {"showRefPoints", 8, 4, 6},
        {"showPoi", 12, 4, 7},
        {"useBluetooth", 16, 4, 8},
        {"baud index", 20, 4, 40},
        {"comPort", 24, 4, 12},
        {"trackLoggerEnabled", 28, 4, 9},
        {"trackIntervalMs", 32, 4, 60000},
        {"speedAlarmLimit", 36, 4, 120},
        {"speedAlarmOn", 40, 4, 0xFFFFFFFF},
        {"unitSystem", 44, 4, 7},
        {"reserved word 0", 48, 4, 0xF3F2F1F0},
        {"reserved word 1", 52, 4, 0xF7F6F5F4},
        {"reserved word 2", 56, 4, 0xFBFAF9F8},
        {"btDeviceName unit 0", 60, 2, 0x0047},
        {"btDeviceName unit 1", 62, 2, 0xD83D},
        {"btDeviceName unit 2", 64, 2, 0xDEF0},
        {"btDeviceName unit 3", 66, 2, 0},
        {"btDeviceName unit 257", 574, 2, 0xBEEF},
        {"btDeviceAddress", 576, 8, 0x0011223344556677ull},
        {"btDeviceAddress low word", 576, 4, 0x44556677},
        {"autoBluetoothPower", 584, 4, 10},
        {"keepBacklightOn", 588, 4, 11},
        {"logNmea", 592, 4, 12},
        {"storageLocation", 596, 4, 0x7FFFFFFF},
    };
    OptionsRecord record = DistinctRecord();
    // The four extra bytes catch a write past the record. The 0xCC fill also exposes a skipped
    // field, since name unit 3 must read 0.
    BYTE bytes[OPTIONS_RECORD_SIZE + 4];
    std::memset(bytes, 0xCC, sizeof bytes);
    EncodeOptionsRecord(&record, bytes);
    for (const FieldAt &f : table) EXPECT_EQ(ValueAt(bytes, f.offset, f.size), f.value) << f.name;
    for (int i = OPTIONS_RECORD_SIZE; i < OPTIONS_RECORD_SIZE + 4; ++i) EXPECT_EQ(bytes[i], 0xCC);
}

TEST(OptionsRecord, BuiltInDefaults) {
    const FieldAt table[] = {
        {"showMap", 0, 4, 1},           {"showTrack", 4, 4, 1},
        {"showRefPoints", 8, 4, 1},     {"showPoi", 12, 4, 1},
        {"useBluetooth", 16, 4, 1},     {"baud index", 20, 4, 0},
        {"comPort", 24, 4, 0},          {"trackLoggerEnabled", 28, 4, 0},
        {"trackIntervalMs", 32, 4, 10000}, {"speedAlarmLimit", 36, 4, 50},
        {"speedAlarmOn", 40, 4, 1},     {"unitSystem", 44, 4, 0},
        {"btDeviceAddress", 576, 8, 0}, {"autoBluetoothPower", 584, 4, 0},
        {"keepBacklightOn", 588, 4, 1}, {"logNmea", 592, 4, 0},
        {"storageLocation", 596, 4, 0},
    };
    OptionsRecord record = DefaultOptionsRecord();
    BYTE bytes[OPTIONS_RECORD_SIZE];
    EncodeOptionsRecord(&record, bytes);
    for (const FieldAt &f : table) EXPECT_EQ(ValueAt(bytes, f.offset, f.size), f.value) << f.name;
    for (int i = 48; i < 576; ++i) EXPECT_EQ(bytes[i], 0) << "reserved and name byte " << i;
}

// Every byte of the file survives decode and encode, whatever it holds.
TEST(OptionsRecord, DecodeThenEncodeKeepsEveryByte) {
    BYTE bytes[OPTIONS_RECORD_SIZE];
    // 37 is odd, so any 256 consecutive bytes all differ and a shifted or swapped byte cannot go
    // unnoticed.
    for (int i = 0; i < OPTIONS_RECORD_SIZE; ++i) bytes[i] = static_cast<BYTE>(i * 37 + 11);
    OptionsRecord record;
    DecodeOptionsRecord(bytes, &record);
    BYTE again[OPTIONS_RECORD_SIZE];
    std::memset(again, 0, sizeof again);
    EncodeOptionsRecord(&record, again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
    // A decoder and encoder sharing the same wrong offset would still pass the round trip, so two
    // fields are checked directly. Bytes 11, 48, 85, 122 make showMap 0x7A55300B.
    EXPECT_EQ(record.showMap, static_cast<int32_t>(ValueAt(bytes, 0, 4)));
    EXPECT_EQ(record.btDeviceAddress, ValueAt(bytes, 576, 8));
}

}  // namespace
