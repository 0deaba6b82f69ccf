// The device profile: every key, defaults, comments, bad values and where the file is found.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/internal/profile.h"
#include "tests/support/profile_sandbox.h"

namespace {

// Writes profile files into a sandbox, loads them with PlatformLoadProfile and checks the fields
// and warnings that PlatformProfile then returns. The environment variables that steer the search
// must be set before the load, as a later load with new variables gives new values. A bad line
// costs a warning and leaves its default in place, while a named file that cannot be read makes
// the load return false. The first test fills all sections with good values, so no warning may
// appear.
TEST(Profile, EveryKeyIsRead) {
    ProfileSandbox box;
    box.Write("conf/device.ini",
              "; the demo handheld\n"
              "[screen]\n"
              "width = 480              ; pixels of the whole screen\n"
              "height=640\n"
              "DPI = 192\n"
              "accelerated = 1\n"
              "[folders]\n"
              "root = /\n"
              "documents = ~/Docs\n"
              "appdata = data\n"
              "storage_card = ../card\n"
              "program = /opt/satrova/resources\n"
              "runtime = run\n"
              "[ports]\n"
              "COM0 = replay:demo.nmea\n"
              "com3 = /dev/ttyUSB0\n"
              "COM5 = script\n"
              "COM7 = gpsd:127.0.0.1:2947\n"
              "[link]\n"
              "reconnect = 1\n"
              "[bluetooth]\n"
              "radio = off\n"
              "device = Demo GPS, 00:11:22:33:44:55, replay:~/drive.nmea\n"
              "device = Second, AA:BB:CC:DD:EE:FF, script\n"
              "[clock]\n"
              "start = 2007-07-01 12:00:00\n"
              "zone = Europe/Berlin\n");
    ASSERT_TRUE(PlatformLoadProfile(box.File("conf/device.ini").c_str()));
    const DeviceProfile &p = PlatformProfile();
    // front() is evaluated only when the check fails, that is when there is at least one warning
    // to print.
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    EXPECT_EQ(p.width, 480);
    EXPECT_EQ(p.height, 640);
    EXPECT_EQ(p.dpi, 192);
    EXPECT_EQ(p.accelerated, 1);
    EXPECT_EQ(p.root, "/");
    EXPECT_EQ(p.documents, box.File("home/Docs"));
    // Relative paths start at the folder of the profile file, conf, and not at the working
    // directory; ../card therefore ends up beside conf. The path after replay: follows the same
    // rule, and ~ is the sandbox's home.
    EXPECT_EQ(p.appdata, box.File("conf/data"));
    EXPECT_EQ(p.storageCard, box.File("card"));
    EXPECT_EQ(p.program, "/opt/satrova/resources");
    EXPECT_EQ(p.runtime, box.File("conf/run"));
    EXPECT_EQ(p.ports[0], "replay:" + box.File("conf/demo.nmea"));
    EXPECT_EQ(p.ports[3], "/dev/ttyUSB0");
    EXPECT_EQ(p.ports[5], "script");
    EXPECT_EQ(p.ports[7], "gpsd:127.0.0.1:2947");
    EXPECT_EQ(p.ports[1], "");
    EXPECT_EQ(p.linkReconnect, 1);
    EXPECT_FALSE(p.radioOn);
    ASSERT_EQ(p.bluetoothDevices.size(), 2u);
    EXPECT_EQ(p.bluetoothDevices[0].name, "Demo GPS");
    EXPECT_EQ(p.bluetoothDevices[0].address, "00:11:22:33:44:55");
    EXPECT_EQ(p.bluetoothDevices[0].stream, "replay:" + box.File("home/drive.nmea"));
    EXPECT_EQ(p.bluetoothDevices[1].name, "Second");
    EXPECT_EQ(p.bluetoothDevices[1].stream, "script");
    EXPECT_EQ(p.clockStart, "2007-07-01 12:00:00");
    EXPECT_EQ(p.clockZone, "Europe/Berlin");
    EXPECT_EQ(p.sourcePath, box.File("conf/device.ini"));
}

TEST(Profile, DefaultsWithoutAFile) {
    ProfileSandbox box;
    setenv("XDG_CONFIG_HOME", box.File("config").c_str(), 1);  // no device.ini there
    // No file at the default place is not an error, unlike a named file that cannot be read.
    ASSERT_TRUE(PlatformLoadProfile(nullptr));
    const DeviceProfile &p = PlatformProfile();
    EXPECT_EQ(p.sourcePath, "");
    EXPECT_EQ(p.width, 240);
    EXPECT_EQ(p.height, 320);
    EXPECT_EQ(p.dpi, 96);
    EXPECT_EQ(p.accelerated, 0);  // software presentation
    EXPECT_EQ(p.root, box.File("home"));  // the browser starts in the home folder
    EXPECT_EQ(p.documents, box.File("home/Documents"));
    EXPECT_EQ(p.appdata, box.File("home/.local/share"));
    EXPECT_EQ(p.storageCard, "");
    EXPECT_EQ(p.runtime, box.File("home/.local/state/satrova/run"));  // no XDG_RUNTIME_DIR
    // The program folder is the resources folder beside this executable.
    EXPECT_EQ(p.program, std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/resources");
    EXPECT_TRUE(p.radioOn);
    EXPECT_TRUE(p.bluetoothDevices.empty());
    for (const std::string &port : p.ports) EXPECT_EQ(port, "");
    EXPECT_EQ(p.linkReconnect, 0);  // a dropped receiver stops the GPS
    EXPECT_EQ(p.clockStart, "2007-01-19 15:30:45");
    EXPECT_EQ(p.clockZone, "UTC");

    // The XDG variables move the defaults.
    box.Write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    setenv("XDG_DATA_HOME", box.File("xdgdata").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", box.File("xdgrun").c_str(), 1);
    ASSERT_TRUE(PlatformLoadProfile(nullptr));
    // Taken from user-dirs.dirs in the config folder, with $HOME expanded; without that file it
    // was home/Documents.
    EXPECT_EQ(PlatformProfile().documents, box.File("home/Dokumente"));
    EXPECT_EQ(PlatformProfile().appdata, box.File("xdgdata"));
    // satrova is appended here, while XDG_DATA_HOME is used as it is.
    EXPECT_EQ(PlatformProfile().runtime, box.File("xdgrun/satrova"));
}

// Each file has its own width, so the number tells which was read. The weaker sources stay in
// place as stronger ones are added: the config folder, then SATROVA_DEVICE, then the argument.
TEST(Profile, LookupOrder) {
    ProfileSandbox box;
    box.Write("explicit.ini", "[screen]\nwidth = 300\n");
    box.Write("env.ini", "[screen]\nwidth = 400\n");
    box.Write("config/satrova/device.ini", "[screen]\nwidth = 500\n");
    setenv("XDG_CONFIG_HOME", box.File("config").c_str(), 1);
    ASSERT_TRUE(PlatformLoadProfile(nullptr));
    EXPECT_EQ(PlatformProfile().width, 500);
    setenv("SATROVA_DEVICE", box.File("env.ini").c_str(), 1);
    ASSERT_TRUE(PlatformLoadProfile(nullptr));
    EXPECT_EQ(PlatformProfile().width, 400);
    ASSERT_TRUE(PlatformLoadProfile(box.File("explicit.ini").c_str()));
    EXPECT_EQ(PlatformProfile().width, 300);

    // A named file that cannot be read: false, and the defaults hold.
    EXPECT_FALSE(PlatformLoadProfile(box.File("missing.ini").c_str()));
    // 240 and not 300: a failed load does not keep the profile loaded before.
    EXPECT_EQ(PlatformProfile().width, 240);
    EXPECT_FALSE(PlatformLoadProfile(box.File("config").c_str()));  // a folder
    setenv("SATROVA_DEVICE", box.File("missing.ini").c_str(), 1);
    // The config file with width 500 is still there, yet the result is false: it does not stand in
    // for the file that the variable names.
    EXPECT_FALSE(PlatformLoadProfile(nullptr));
}

// The text starts with a UTF-8 byte order mark and has CRLF line ends; neither may end up in a
// value or shift the line numbers.
TEST(Profile, CommentsAndBadValuesKeepDefaults) {
    ProfileSandbox box;
    box.Write("device.ini",
              "\xEF\xBB\xBF# a comment line\r\n"
              "[screen]\r\n"
              "width = wide\r\n"
              "height = -5\r\n"
              "dpi = 96x\r\n"
              "; width = 999\r\n"
              "[folders]\r\n"
              "documents =      ; empty keeps the default\r\n"
              "storage_card = card;with;semicolons\r\n"
              "[ports]\r\n"
              "COM12 = script\r\n"
              "COM1 = replay:a b.nmea ; trailing comment\r\n"
              "[bluetooth]\r\n"
              "radio = maybe\r\n"
              "device = No Address\r\n"
              "device = Bad, 00:11:22:33:44, script\r\n"
              "[clock]\r\n"
              "start = yesterday\r\n"
              "[colours]\r\n"
              "sky = blue\r\n"
              "just text\r\n");
    ASSERT_TRUE(PlatformLoadProfile(box.File("device.ini").c_str()));
    const DeviceProfile &p = PlatformProfile();
    EXPECT_EQ(p.width, 240);
    EXPECT_EQ(p.height, 320);
    EXPECT_EQ(p.dpi, 96);
    EXPECT_EQ(p.documents, box.File("home/Documents"));
    // These semicolons have no space before them and belong to the value; the one after b.nmea
    // follows a space and starts a comment.
    EXPECT_EQ(p.storageCard, box.File("card;with;semicolons"));
    EXPECT_EQ(p.ports[1], "replay:" + box.File("a b.nmea"));
    EXPECT_TRUE(p.radioOn);
    // One line has no address, the other an address of five pairs instead of six.
    EXPECT_TRUE(p.bluetoothDevices.empty());
    EXPECT_EQ(p.clockStart, "2007-01-19 15:30:45");
    // One warning per bad line, naming the line.
    const std::vector<std::string> expected = {
        "line 3: bad number for width: \"wide\"",
        "line 4: bad number for height: \"-5\"",
        "line 5: bad number for dpi: \"96x\"",
        "line 11: unknown port com12",
        "line 14: radio must be on or off: \"maybe\"",
        "line 15: device needs a name and an address like 00:11:22:33:44:55: \"No Address\"",
        "line 16: device needs a name and an address like 00:11:22:33:44:55: \"Bad, 00:11:22:33:44, script\"",
        "line 18: start must be YYYY-MM-DD hh:mm:ss: \"yesterday\"",
        "line 19: unknown section colours",
        "line 20: key outside a known section: sky",
        "line 21: not a key = value line",
    };
    EXPECT_EQ(p.warnings, expected);
}

// A refused value leaves the default 0: 2 is not cut down to 1, and, unlike documents above, an
// empty value draws a warning.
TEST(Profile, ReconnectIsZeroOrOne) {
    struct Case {
        const char *lines;
        int reconnect;
        const char *warning;  // "" for none
    } cases[] = {
        {"reconnect = 1", 1, ""},
        {"reconnect = 0", 0, ""},
        {"reconnect = 2", 0, "line 2: reconnect must be 0 or 1: \"2\""},
        {"reconnect = yes", 0, "line 2: reconnect must be 0 or 1: \"yes\""},
        {"reconnect =", 0, "line 2: reconnect must be 0 or 1: \"\""},
        {"retry = 1", 0, "line 2: unknown key retry"},
    };
    for (const Case &c : cases) {
        ProfileSandbox box;
        box.Write("device.ini", std::string("[link]\n") + c.lines + "\n");
        ASSERT_TRUE(PlatformLoadProfile(box.File("device.ini").c_str())) << c.lines;
        const DeviceProfile &p = PlatformProfile();
        EXPECT_EQ(p.linkReconnect, c.reconnect) << c.lines;
        // An empty warning text means that the list must be empty, so good rows have to load
        // silently.
        EXPECT_EQ(p.warnings, c.warning[0] ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
            << c.lines;
    }
}

}  // namespace
