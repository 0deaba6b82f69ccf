// LoadOptions and SaveOptions against real files in a sandbox folder.
#include <gtest/gtest.h>

#include <cwchar>

#include "app/bluetooth_table.h"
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
    for (int i = 0; i < OPTIONS_RESERVED_BYTES; ++i) r.reserved[i] = static_cast<BYTE>(0xA0 + i);
    const char16_t name[] = u"Satellite Mouse 2000 Bluetooth GPS";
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
    EXPECT_EQ(GetTickCount() - start, 0u) << "a missing file is not retried";
    EXPECT_TRUE(Snapshot() == InitialSettings()) << Describe(Snapshot());
    EXPECT_EQ(speedAlarmOn, 0);
    EXPECT_EQ(btDeviceCount, 0);

    // The first save writes the values in force, not the record's defaults.
    SaveOptions();
    OptionsRecord expected = DefaultOptionsRecord();
    expected.speedAlarmOn = 0;
    EXPECT_EQ(ReadFile(), Encoded(expected));
}

TEST_F(OptionsSandbox, ShortFileTakesItsBytesAndDefaultsForTheRest) {
    Bytes stored = Encoded(StoredRecord());
    WriteFile(Bytes(stored.begin(), stored.begin() + 100));
    LoadOptions();

    Bytes expected = Encoded(DefaultOptionsRecord());
    std::copy(stored.begin(), stored.begin() + 100, expected.begin());
    EXPECT_EQ(Encoded(optionsRecord), expected);

    // Bytes 60..99 are the name's first 20 units; the rest of the record kept its defaults.
    SettingsSnapshot want = {{0, 0, 0, 0, 0, 3, 5, 1, 30000, 90, 0, 2, 0, 1, 0, 0, 0},
                             L"Satellite Mouse 2000", 0};
    EXPECT_TRUE(Snapshot() == want) << Describe(Snapshot());

    SaveOptions();
    EXPECT_EQ(ReadFile(), expected);
}

TEST_F(OptionsSandbox, SaveThenLoadGivesBackEverySettingAndTheReservedWords) {
    Bytes original = Encoded(StoredRecord());
    WriteFile(original);
    LoadOptions();

    SettingsSnapshot saved = {{1, 0, 1, 0, 1, 5, 9, 0, 60000, 120, 1, 1, 1, 1, 0, 0, 0},
                              L"Tracker \U0001F6F0 \u00C5", 0x0000FEDCBA987654ull};
    Restore(saved);
    SaveOptions();
    Bytes file = ReadFile();
    ASSERT_EQ(file.size(), 600u);
    EXPECT_TRUE(std::equal(file.begin() + 48, file.begin() + 60, original.begin() + 48))
        << "reserved words";
    // The new name in UTF-16, the surrogate pair included, then zeros.
    const char16_t units[] = u"Tracker \U0001F6F0 \u00C5";
    for (size_t i = 0; i < 258; ++i) {
        size_t n = sizeof units / sizeof units[0];
        uint16_t want = i < n ? units[i] : 0;
        ASSERT_EQ(file[60 + 2 * i] | (file[61 + 2 * i] << 8), want) << "name unit " << i;
    }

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
    HANDLE lock = CreateFileW(optionsFilePath, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);

    DWORD start = GetTickCount();
    LoadOptions();
    EXPECT_EQ(GetTickCount() - start, 5u * 200u);
    EXPECT_TRUE(Snapshot() == InitialSettings()) << Describe(Snapshot());

    showMap = 0;
    start = GetTickCount();
    SaveOptions();
    EXPECT_EQ(GetTickCount() - start, 5u * 200u);
    EXPECT_EQ(ReadFile(), original);

    CloseHandle(lock);
    LoadOptions();
    EXPECT_EQ(baudIndex, 3) << "the same file loads once it is free";
}

TEST_F(OptionsSandbox, UnreadableFileIsTriedFiveTimesThenGivenUp) {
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
    const uint16_t units[] = {'N', 'a', 'v', ' ', 0xD83D, 0xDEF0, 0xDC00, 'x', 0, 0x1234, 0xFFFF};
    for (size_t i = 0; i < sizeof units / sizeof units[0]; ++i) r.btDeviceName[i] = units[i];
    r.btDeviceName[257] = 0xABCD;
    Bytes original = Encoded(r);
    WriteFile(original);

    LoadOptions();
    EXPECT_EQ(std::wstring(btDeviceName), L"Nav \U0001F6F0\uFFFDx");
    SaveOptions();
    EXPECT_EQ(ReadFile(), original);

    // A name the user changed is written afresh.
    CopyText(btDeviceName, L"New");
    SaveOptions();
    Bytes file = ReadFile();
    EXPECT_EQ(file[60], 'N');
    EXPECT_EQ(file[62], 'e');
    EXPECT_EQ(file[64], 'w');
    for (int i = 66; i < 576; ++i) ASSERT_EQ(file[i], 0) << "byte " << i;
}

// 258 units and no terminator: the setting holds 257 characters, the device table's entry 255,
// and nothing beyond either is touched.
TEST_F(OptionsSandbox, FullWidthNameWithoutTerminatorIsCutNotOverrun) {
    OptionsRecord r = StoredRecord();
    for (int i = 0; i < OPTIONS_NAME_UNITS; ++i) r.btDeviceName[i] = static_cast<WCHAR16>('A' + i % 26);
    Bytes original = Encoded(r);
    WriteFile(original);
    btDeviceTable[1].name[0] = L'Z';

    LoadOptions();
    EXPECT_EQ(std::wcslen(btDeviceName), 257u);
    EXPECT_EQ(btDeviceName[256], static_cast<wchar_t>('A' + 256 % 26));
    EXPECT_EQ(std::wcslen(btDeviceTable[0].name), 255u);
    EXPECT_EQ(btDeviceTable[0].address, 0x00001122334455AAull);
    EXPECT_EQ(btDeviceTable[1].name[0], L'Z');
    EXPECT_EQ(btDeviceCount, 1);

    SaveOptions();
    EXPECT_EQ(ReadFile(), original);
}

// Values that would index past a table are kept as stored and read through the accessors.
TEST_F(OptionsSandbox, OutOfRangeValuesAreKeptAndReadSafely) {
    OptionsRecord r = StoredRecord();
    r.baudIndex = 40;
    r.unitSystem = 7;
    r.comPort = 12;
    r.storageLocation = -3;
    r.trackIntervalMs = 0;
    Bytes original = Encoded(r);
    WriteFile(original);

    LoadOptions();
    EXPECT_EQ(baudIndex, 40);
    EXPECT_EQ(unitSystem, 7);
    EXPECT_EQ(comPort, 12);
    EXPECT_EQ(BaudRateFromIndex(baudIndex), 4800u);
    EXPECT_EQ(ValidUnitSystem(unitSystem), UNIT_METRIC);
    EXPECT_EQ(ValidComPort(comPort), 0);
    EXPECT_EQ(ValidStorageLocation(storageLocation), 0);
    EXPECT_EQ(ValidTrackIntervalMs(trackIntervalMs), 10000);
    SaveOptions();
    EXPECT_EQ(ReadFile(), original);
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
        btDeviceCount = 0;
        OptionsRecord r = StoredRecord();
        std::memset(r.btDeviceName, 0, sizeof r.btDeviceName);
        for (size_t i = 0; c.name[i] != 0; ++i) r.btDeviceName[i] = c.name[i];
        r.btDeviceAddress = c.address;
        WriteFile(Encoded(r));
        LoadOptions();
        EXPECT_EQ(btDeviceCount, c.count);
        EXPECT_EQ(btDeviceTable[0].address, c.address);
        EXPECT_EQ(btStartAddress, c.address);
        EXPECT_EQ(std::wstring(btDeviceTable[0].name), std::wstring(btDeviceName));
        EXPECT_EQ(btDeviceAddress, c.address);
    }
}

}  // namespace
