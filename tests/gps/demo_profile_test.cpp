// The demo device profile the README's run command starts on: a Bluetooth receiver and COM0, both
// playing the bundled drive.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/internal/profile.h"

namespace {

// Loads the demo profile from the source tree and checks that its one Bluetooth receiver and COM0
// replay the same existing file, that the other ports are empty, and that the screen is 240 by 320
// at 96 dpi.
TEST(DemoProfile, ReceiversPlayTheBundledDrive) {
    const std::string folder = std::string(SATROVA_SOURCE_DIR) + "/resources/demo";
    ASSERT_TRUE(PlatformLoadProfile((folder + "/device.ini").c_str()));
    const DeviceProfile &p = PlatformProfile();
    // The streamed text is evaluated only when the check fails, so warnings[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(p.warnings.empty()) << p.warnings[0];
    EXPECT_TRUE(p.radioOn);
    ASSERT_EQ(p.bluetoothDevices.size(), 1u);
    EXPECT_EQ(p.bluetoothDevices[0].name, "Demo GPS");
    EXPECT_EQ(p.bluetoothDevices[0].address, "00:11:22:33:44:55");
    const std::string drive = "replay:" + folder + "/demo.nmea";
    // Cuts the 7 characters of "replay:" and compares normalized paths, so a detour such as
    // "a/../b" still equals "b".
    EXPECT_EQ(std::filesystem::path(p.bluetoothDevices[0].stream.substr(7)).lexically_normal(),
              std::filesystem::path(drive.substr(7)).lexically_normal());
    EXPECT_EQ(p.bluetoothDevices[0].stream.rfind("replay:", 0), 0u);
    EXPECT_EQ(p.ports[0], p.bluetoothDevices[0].stream);
    EXPECT_TRUE(std::filesystem::exists(p.ports[0].substr(7)));
    for (int i = 1; i < 10; ++i) EXPECT_EQ(p.ports[i], "") << "COM" << i;
    EXPECT_EQ(p.width, 240);
    EXPECT_EQ(p.height, 320);
    EXPECT_EQ(p.dpi, 96);
}

}  // namespace
