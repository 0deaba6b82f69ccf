// Test helpers for the options file: a sandbox application-data folder and the settings as a
// comparable snapshot.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/bluetooth_table.h"
#include "shell/options_file.h"
#include "shell/settings.h"
#include "shell/text_copy.h"
#include "platform/internal/profile.h"

// Gives the options tests a private application-data folder and a way to compare the global
// settings as a whole. OptionsSandbox points the device profile and the options path into a
// temporary folder, then resets the settings and the Bluetooth table. WriteFile and ReadFile reach
// the same file through its host path, bypassing the code under test. IntSettings fixes the order
// of the integer settings; Snapshot, Restore, Describe and InitialSettings depend on it, so a new
// setting needs the same position in each list and a larger count.
typedef std::vector<BYTE> Bytes;

inline Bytes Encoded(const OptionsRecord &record) {
    Bytes bytes(OPTIONS_RECORD_SIZE);
    EncodeOptionsRecord(&record, bytes.data());
    return bytes;
}

// Every stored setting, for comparing whole states.
struct SettingsSnapshot {
    int values[17];
    std::wstring name;
    uint64_t address;
    // Only the int array is compared bytewise, as it has no padding; the string has to be compared
    // by content.
    bool operator==(const SettingsSnapshot &o) const {
        return std::memcmp(values, o.values, sizeof values) == 0 && name == o.name &&
               address == o.address;
    }
};

// The entries point into the live settings, so Restore writes through them. The array itself is
// constant.
inline int *const *IntSettings() {
    static int *const fields[17] = {
        &settings.showMap, &settings.showTrack, &settings.showRefPoints, &settings.showPoi, &settings.useBluetooth, &settings.baudIndex, &settings.comPort,
        &settings.trackLoggerEnabled, &settings.trackIntervalMs, &settings.speedAlarmLimit, &settings.speedAlarmOn, &settings.unitSystem,
        &settings.autoBluetoothPower, &settings.keepBacklightOn, &settings.logNmea, &settings.storageLocation, &settings.storageCardPresent,
    };
    return fields;
}

inline SettingsSnapshot Snapshot() {
    SettingsSnapshot s;
    for (int i = 0; i < 17; ++i) s.values[i] = *IntSettings()[i];
    // The copy stops at the first null, so units after the terminator take no part in a
    // comparison.
    s.name = settings.btDeviceName;
    s.address = settings.btDeviceAddress;
    return s;
}

inline void Restore(const SettingsSnapshot &s) {
    for (int i = 0; i < 17; ++i) *IntSettings()[i] = s.values[i];
    CopyText(settings.btDeviceName, s.name.c_str());
    settings.btDeviceAddress = s.address;
}

inline std::string Describe(const SettingsSnapshot &s) {
    static const char *names[17] = {
        "showMap", "showTrack", "showRefPoints", "showPoi", "useBluetooth", "baudIndex", "comPort",
        "trackLoggerEnabled", "trackIntervalMs", "speedAlarmLimit", "speedAlarmOn", "unitSystem",
        "autoBluetoothPower", "keepBacklightOn", "logNmea", "storageLocation", "storageCardPresent",
    };
    std::string text;
    for (int i = 0; i < 17; ++i) text += std::string(names[i]) + "=" + std::to_string(s.values[i]) + " ";
    text += "btDeviceName length " + std::to_string(s.name.size()) + " btDeviceAddress=" +
            std::to_string(s.address);
    return text;
}

// The initial values every setting holds from process start.
inline SettingsSnapshot InitialSettings() {
    // Index 8 is trackIntervalMs, 9 speedAlarmLimit and 13 keepBacklightOn. speedAlarmOn at index
    // 10 starts as 0, while the default record holds 1, so loading defaults from a file changes
    // it.
    SettingsSnapshot s = {{1, 1, 1, 1, 1, 0, 0, 0, 10000, 50, 0, 0, 0, 1, 0, 0, 0}, L"", 0};
    return s;
}

// The sandbox: the device's application data in a fresh temporary folder, with "\Satrova" made.
class OptionsSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs apart; the removal below clears what an
        // earlier run under the same name left.
        root = std::filesystem::temp_directory_path() /
               ("satrova-options-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "appdata" / "Satrova");
        std::filesystem::create_directories(root / "documents");
        std::filesystem::create_directories(root / "device");
        DeviceProfile &p = PlatformMutableProfile();
        p.root = (root / "device").string();
        p.appdata = (root / "appdata").string();
        p.documents = (root / "documents").string();
        p.storageCard.clear();
        p.runtime = (root / "run").string();
        CopyText(optionsFilePath, L"\\Application Data\\Satrova\\options");
        // This must name the same file as optionsFilePath above, or the tests would inspect a file
        // that the saves do not touch.
        hostFile = root / "appdata" / "Satrova" / "options";
        // Each case runs in a fresh process under CTest; this keeps a whole-program run sound too.
        Restore(InitialSettings());
        std::memset(btDeviceTable, 0, sizeof btDeviceTable);
        btDeviceCount = 0;
        btStartAddress = 0;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void WriteFile(const Bytes &bytes) {
        std::ofstream out(hostFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes ReadFile() {
        // A missing file gives an empty result just like an empty one, so a test that cares about
        // the difference must check for existence.
        std::ifstream in(hostFile, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root;
    std::filesystem::path hostFile;
};
