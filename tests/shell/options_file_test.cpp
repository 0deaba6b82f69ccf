// LoadOptions and SaveOptions against real files in a sandbox folder.
#include <gtest/gtest.h>

#include <cwchar>

#include "shell/bluetooth_table.h"
#include "options_test_util.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/kernel.h"

namespace {

// A record unlike the defaults in every field.
OptionsRecord StoredRecord() {
    OptionsRecord r = DefaultOptionsRecord();
    r.showMap = 0;
    r.showTrack = 0;
    r.showRefPoints = 0;
    r.showPoi = 0;
    r.useBluetooth = 0;
    r.baudIndex = 3;
    r.comPort = 5;
    r.trackLoggerEnabled = 1;
    r.trackIntervalMs = 30000;
    r.speedAlarmLimit = 90;
    r.speedAlarmOn = 0;
    r.unitSystem = 2;
    // The bytes run 0xA0, 0xA1 and so on, each different, so a reserved byte that is lost or moved
    // shows up in a comparison.
    for (int i = 0; i < OPTIONS_RESERVED_BYTES; ++i) r.reserved[i] = static_cast<BYTE>(0xA0 + i);
    const char16_t name[] = u"Satellite Mouse 2000 Bluetooth GPS";
    // The loop stops before the terminator; the name ends because the default record's name is
    // zeros from there on.
    for (size_t i = 0; name[i] != 0; ++i) r.btDeviceName[i] = name[i];
    r.btDeviceAddress = 0x00001122334455AAull;
    r.autoBluetoothPower = 1;
    r.keepBacklightOn = 0;
    r.logNmea = 1;
    r.storageLocation = 1;
    return r;
}

TEST_F(OptionsSandbox, NoFileKeepsTheInitialValuesWithTheSpeedAlarmOff) {
    DWORD start = GetTickCount();
    LoadOptions();
    // An exact 0 sets a missing file apart from one that is there but cannot be opened, which
    // costs 1000 ms in the tests below.
    EXPECT_EQ(GetTickCount() - start, 0u) << "a missing file is not retried";
    EXPECT_TRUE(Snapshot() == InitialSettings()) << Describe(Snapshot());
    EXPECT_EQ(settings.speedAlarmOn, 0);
    EXPECT_EQ(btDeviceCount, 0);

    // The first save writes the values in force, not the record's defaults.
    SaveOptions();
    OptionsRecord expected = DefaultOptionsRecord();
    // The record's own default has the alarm on, while the settings start with it off. This is the
    // one field where the two differ, so it shows which of them the save used.
    expected.speedAlarmOn = 0;
    EXPECT_EQ(ReadFile(), Encoded(expected));
}

TEST_F(OptionsSandbox, ShortFileTakesItsBytesAndDefaultsForTheRest) {
    Bytes stored = Encoded(StoredRecord());
    // The cut falls inside the name: twelve 4-byte values take bytes 0..47, the reserved words
    // 48..59, and the 40 bytes left hold 20 UTF-16 units. The terminator then has to come from the
    // defaults.
    WriteFile(Bytes(stored.begin(), stored.begin() + 100));
    LoadOptions();

    Bytes expected = Encoded(DefaultOptionsRecord());
    std::copy(stored.begin(), stored.begin() + 100, expected.begin());
    EXPECT_EQ(Encoded(optionsRecord), expected);

    // Bytes 60..99 are the name's first 20 units; the rest of the record kept its defaults.
    SettingsSnapshot want = {{0, 0, 0, 0, 0, 3, 5, 1, 30000, 90, 0, 2, 0, 1, 0, 0, 0},
                             L"Satellite Mouse 2000", 0};
    EXPECT_TRUE(Snapshot() == want) << Describe(Snapshot());

    // The save writes a whole record, so the 100-byte file grows to full size with the defaults
    // filled in.
    SaveOptions();
    EXPECT_EQ(ReadFile(), expected);
}

TEST_F(OptionsSandbox, SaveThenLoadGivesBackEverySettingAndTheReservedWords) {
    Bytes original = Encoded(StoredRecord());
    WriteFile(original);
    LoadOptions();

    SettingsSnapshot saved = {{1, 0, 1, 0, 1, 5, 9, 0, 60000, 120, 1, 1, 1, 1, 0, 0, 0},
                              L"Tracker \U0001F6F0 \u00C5", 0x0000FEDCBA987654ull};
    // Replaces the settings only after the load. The reserved words are no setting, so they reach
    // the new file only if the record read earlier is kept and written back.
    Restore(saved);
    SaveOptions();
    Bytes file = ReadFile();
    ASSERT_EQ(file.size(), 600u);
    EXPECT_TRUE(std::equal(file.begin() + 48, file.begin() + 60, original.begin() + 48))
        << "reserved words";
    // The new name in UTF-16, the surrogate pair included, then zeros.
    const char16_t units[] = u"Tracker \U0001F6F0 \u00C5";
    // The array is 13 units long with its terminator: 8 for "Tracker ", 2 for the surrogate pair,
    // a space, the last letter and the zero. Units 13..257 must be zero, or parts of the longer
    // old name would remain.
    for (size_t i = 0; i < 258; ++i) {
        size_t n = sizeof units / sizeof units[0];
        uint16_t want = i < n ? units[i] : 0;
        // Unit i lies at byte 60 + 2 * i, low byte first, so the last one, 257, takes bytes 574
        // and 575.
        ASSERT_EQ(file[60 + 2 * i] | (file[61 + 2 * i] << 8), want) << "name unit " << i;
    }

    // Sets values that differ from the saved ones, so a setting the load fails to fill stays at 7
    // and breaks the comparison.
    Restore({{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0}, L"other", 1});
    LoadOptions();
    EXPECT_TRUE(Snapshot() == saved) << Describe(Snapshot());
    SaveOptions();
    EXPECT_EQ(ReadFile(), file) << "a second round trip changes nothing";
}

// Another program holds the file open without sharing: five tries, 200 ms apart, then the
// initial values, silently. Saving is given up the same way and leaves the file as it was.
TEST_F(OptionsSandbox, LockedFileIsTriedFiveTimesThenGivenUp) {
    Bytes original = Encoded(StoredRecord());
    WriteFile(original);
    // Share mode 0 makes every other open of the file fail until this handle is closed, for
    // reading as well as writing.
    HANDLE lock = CreateFileW(optionsFilePath, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);

    DWORD start = GetTickCount();
    LoadOptions();
    EXPECT_EQ(GetTickCount() - start, 5u * 200u);
    EXPECT_TRUE(Snapshot() == InitialSettings()) << Describe(Snapshot());

    // Makes the settings differ from the file, which must still hold its original bytes after the
    // failed save.
    settings.showMap = 0;
    start = GetTickCount();
    SaveOptions();
    EXPECT_EQ(GetTickCount() - start, 5u * 200u);
    EXPECT_EQ(ReadFile(), original);

    CloseHandle(lock);
    LoadOptions();
    EXPECT_EQ(settings.baudIndex, 3) << "the same file loads once it is free";
}

TEST_F(OptionsSandbox, UnreadableFileIsTriedFiveTimesThenGivenUp) {
    // Something exists under the name but does not open as a file, so this takes the path with
    // retries and not the immediate return for a missing file.
    std::filesystem::create_directory(hostFile);  // a folder where the file should be
    DWORD start = GetTickCount();
    LoadOptions();
    EXPECT_EQ(GetTickCount() - start, 5u * 200u);
    EXPECT_TRUE(Snapshot() == InitialSettings()) << Describe(Snapshot());
}

// The name field keeps its exact bytes through a load and a save: a surrogate pair, an
// unpaired surrogate, and whatever follows the terminator.
TEST_F(OptionsSandbox, UnchangedNameKeepsItsExactBytes) {
    OptionsRecord r = StoredRecord();
    std::memset(r.btDeviceName, 0, sizeof r.btDeviceName);
    // 0xD83D 0xDEF0 is a valid pair, 0xDC00 a low surrogate with no partner. Two units follow the
    // terminator, and the one set below fills the last place of the field.
    const uint16_t units[] = {'N', 'a', 'v', ' ', 0xD83D, 0xDEF0, 0xDC00, 'x', 0, 0x1234, 0xFFFF};
    for (size_t i = 0; i < sizeof units / sizeof units[0]; ++i) r.btDeviceName[i] = units[i];
    r.btDeviceName[257] = 0xABCD;
    Bytes original = Encoded(r);
    WriteFile(original);

    LoadOptions();
    // The unpaired surrogate becomes U+FFFD in the setting, so encoding the setting again could
    // not give back 0xDC00. The bytes survive only because a save leaves the stored name alone
    // while the setting still matches it.
    EXPECT_EQ(std::wstring(settings.btDeviceName), L"Nav \U0001F6F0\uFFFDx");
    SaveOptions();
    EXPECT_EQ(ReadFile(), original);

    // A name the user changed is written afresh.
    CopyText(settings.btDeviceName, L"New");
    SaveOptions();
    Bytes file = ReadFile();
    EXPECT_EQ(file[60], 'N');
    EXPECT_EQ(file[62], 'e');
    EXPECT_EQ(file[64], 'w');
    // Bytes 66..575 are units 3..257. Zeros there show that the old tail is gone too, such as
    // 0x1234 at byte 78 and 0xABCD at byte 574.
    for (int i = 66; i < 576; ++i) ASSERT_EQ(file[i], 0) << "byte " << i;
}

// 258 units and no terminator: the setting holds 257 characters, the device table's entry 255,
// and nothing beyond either is touched.
TEST_F(OptionsSandbox, FullWidthNameWithoutTerminatorIsCutNotOverrun) {
    OptionsRecord r = StoredRecord();
    for (int i = 0; i < OPTIONS_NAME_UNITS; ++i) r.btDeviceName[i] = static_cast<WCHAR16>('A' + i % 26);
    Bytes original = Encoded(r);
    WriteFile(original);
    // A marker in the next entry: a name copied past the end of entry 0 could overwrite it.
    btDeviceTable[1].name[0] = L'Z';

    LoadOptions();
    EXPECT_EQ(std::wcslen(settings.btDeviceName), 257u);
    // The last character kept is 'W', since 256 % 26 is 22. Unit 257 is the one dropped to make
    // room for the terminator.
    EXPECT_EQ(settings.btDeviceName[256], static_cast<wchar_t>('A' + 256 % 26));
    EXPECT_EQ(std::wcslen(btDeviceTable[0].name), 255u);
    EXPECT_EQ(btDeviceTable[0].address, 0x00001122334455AAull);
    EXPECT_EQ(btDeviceTable[1].name[0], L'Z');
    EXPECT_EQ(btDeviceCount, 1);

    SaveOptions();
    // The cut name still counts as unchanged, so all 258 units are written back; writing the
    // setting itself would have put a zero in the last one.
    EXPECT_EQ(ReadFile(), original);
}

// A value outside its setting's choices loads as the setting's initial value, says so in one
// line on stderr, and is written back so; values inside them keep their bytes exactly.
TEST_F(OptionsSandbox, OutOfRangeValuesFallBackToTheInitialValueAndInRangeOnesStay) {
    // Besides values beyond either end, the table has some that lie between two valid choices,
    // such as a limit of 55 or an interval of 15000. A plain minimum and maximum check would let
    // those through.
    struct Case {
        int offset;
        int32_t stored;
        int32_t loaded;
        const char *line;  // on stderr, "" for none
    } cases[] = {
        {OPT_SPEED_ALARM_LIMIT, 1640148817, 50, "speedAlarmLimit 1640148817 is out of range; 50 is used"},
        {OPT_SPEED_ALARM_LIMIT, 55, 50, "speedAlarmLimit 55 is out of range; 50 is used"},
        {OPT_SPEED_ALARM_LIMIT, 40, 50, "speedAlarmLimit 40 is out of range; 50 is used"},
        {OPT_SPEED_ALARM_LIMIT, 130, 50, "speedAlarmLimit 130 is out of range; 50 is used"},
        {OPT_SPEED_ALARM_LIMIT, -50, 50, "speedAlarmLimit -50 is out of range; 50 is used"},
        {OPT_SPEED_ALARM_LIMIT, 120, 120, ""},
        {OPT_SPEED_ALARM_LIMIT, 70, 70, ""},
        {OPT_UNIT_SYSTEM, 7, 0, "unitSystem 7 is out of range; 0 is used"},
        {OPT_UNIT_SYSTEM, -1, 0, "unitSystem -1 is out of range; 0 is used"},
        {OPT_UNIT_SYSTEM, 1, 1, ""},
        {OPT_TRACK_INTERVAL, 0, 10000, "trackIntervalMs 0 is out of range; 10000 is used"},
        {OPT_TRACK_INTERVAL, 15000, 10000, "trackIntervalMs 15000 is out of range; 10000 is used"},
        {OPT_TRACK_INTERVAL, 60000, 60000, ""},
        {OPT_COM_PORT, 12, 0, "comPort 12 is out of range; 0 is used"},
        {OPT_COM_PORT, 9, 9, ""},
        {OPT_BAUD_INDEX, 40, 0, "baud index 40 is out of range; 0 is used"},
        {OPT_BAUD_INDEX, 5, 5, ""},
        {OPT_STORAGE_LOCATION, -3, 0, "storageLocation -3 is out of range; 0 is used"},
        {OPT_STORAGE_LOCATION, 1, 1, ""},
    };
    auto put = [](Bytes &bytes, int offset, int32_t value) {
        // Writes the value low byte first, as the record stores it. The cast to unsigned makes the
        // shift well defined for negatives: -3 becomes FD FF FF FF.
        for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(offset + i)] = static_cast<BYTE>(static_cast<uint32_t>(value) >> (8 * i));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " holding " + std::to_string(c.stored));
        Bytes original = Encoded(StoredRecord());
        put(original, c.offset, c.stored);
        WriteFile(original);

        testing::internal::CaptureStderr();
        LoadOptions();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, *c.line ? std::string("satrova: the options file's ") + c.line + "\n" : std::string());
        // Only the four bytes of the tested field may differ from the file, so a fallback that
        // disturbs a neighbouring field fails here.
        Bytes want = original;
        put(want, c.offset, c.loaded);
        EXPECT_EQ(Encoded(optionsRecord), want);
        // Finds the setting that belongs to the offset. The last branch takes whatever is not
        // listed, so a case for a further field needs its own branch here.
        const int *setting = c.offset == OPT_SPEED_ALARM_LIMIT ? &settings.speedAlarmLimit
                             : c.offset == OPT_UNIT_SYSTEM     ? &settings.unitSystem
                             : c.offset == OPT_TRACK_INTERVAL  ? &settings.trackIntervalMs
                             : c.offset == OPT_COM_PORT        ? &settings.comPort
                             : c.offset == OPT_BAUD_INDEX      ? &settings.baudIndex
                                                               : &settings.storageLocation;
        EXPECT_EQ(*setting, c.loaded);
        SaveOptions();
        EXPECT_EQ(ReadFile(), want) << "the fallback is what the next save writes";
    }
    // Each setting on its own line when several are out of range.
    Bytes several = Encoded(StoredRecord());
    put(several, OPT_SPEED_ALARM_LIMIT, 1640148817);
    put(several, OPT_UNIT_SYSTEM, 3);
    WriteFile(several);
    testing::internal::CaptureStderr();
    LoadOptions();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "satrova: the options file's speedAlarmLimit 1640148817 is out of range; 50 is used\n"
              "satrova: the options file's unitSystem 3 is out of range; 0 is used\n");
    EXPECT_EQ(settings.speedAlarmLimit, 50);
    EXPECT_EQ(settings.unitSystem, UNIT_METRIC);
    // Valid fields of the same file are still taken: two bad values do not send the whole record
    // back to its initial values.
    EXPECT_EQ(settings.comPort, 5);
    EXPECT_EQ(settings.trackIntervalMs, 30000);
}

TEST_F(OptionsSandbox, SavedReceiverBecomesEntryZeroOfTheDeviceTable) {
    struct Case {
        const char16_t *name;
        uint64_t address;
        int count;
    } cases[] = {
        {u"GPS-77", 0x0000A1B2C3D4E5F6ull, 1},
        {u"", 0x0000A1B2C3D4E5F6ull, 0},
        {u"GPS-77", 0, 0},
    };
    for (const Case &c : cases) {
        // The first case leaves a count of 1, which would otherwise carry over into the cases that
        // expect 0.
        btDeviceCount = 0;
        OptionsRecord r = StoredRecord();
        // Without clearing, "GPS-77" would overwrite only the first six units and read as
        // "GPS-77ite Mouse 2000 Bluetooth GPS".
        std::memset(r.btDeviceName, 0, sizeof r.btDeviceName);
        for (size_t i = 0; c.name[i] != 0; ++i) r.btDeviceName[i] = c.name[i];
        r.btDeviceAddress = c.address;
        WriteFile(Encoded(r));
        LoadOptions();
        // The entry counts only with both a name and an address. Its fields and the start address
        // are filled from the file in any case, as the checks below require even where the count
        // is 0.
        EXPECT_EQ(btDeviceCount, c.count);
        EXPECT_EQ(btDeviceTable[0].address, c.address);
        EXPECT_EQ(btStartAddress, c.address);
        EXPECT_EQ(std::wstring(btDeviceTable[0].name), std::wstring(settings.btDeviceName));
        EXPECT_EQ(settings.btDeviceAddress, c.address);
    }
}

}  // namespace
