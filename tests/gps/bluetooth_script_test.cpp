// The whole program through the script runner on the simulated adapter: GPS Setup opened from the
// menu, a search, Done or Cancel, then Start GPS, Exit and the options file read back at the next
// start; and a wired receiver on a pty at the rate chosen in the dialog.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/options_record.h"
#include "tests/support/runner_sandbox.h"

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace {

struct Played {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout: message boxes, dumps, "exit N"
    std::vector<std::string> Dumps() const {
        std::vector<std::string> out;
        for (const std::string &l : lines)
            if (!l.empty() && l[0] == '{') out.push_back(l);
        return out;
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const std::string &l : lines)
            if (l.rfind("msgbox ", 0) == 0) out.push_back(l);
        return out;
    }
};

// The JSON value that starts at `at` (an object, array or string), by its brackets.
std::string ValueAt(const std::string &json, size_t at) {
    int depth = 0;
    bool inString = false;
    for (size_t i = at; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            if (!inString && depth == 0) return json.substr(at, i - at + 1);
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') ++depth;
        else if (c == '}' || c == ']') {
            if (--depth == 0) return json.substr(at, i - at + 1);
        }
    }
    return "";
}

// The dump's object for dialog control `id`; "" when the dialog has none.
std::string ControlJson(const std::string &dump, int id) {
    const std::string key = "{\"id\":" + std::to_string(id) + ",";
    size_t at = dump.find(key);
    return at == std::string::npos ? "" : ValueAt(dump, at);
}

std::string Field(const std::string &json, const std::string &name) {
    const std::string key = "\"" + name + "\":";
    size_t at = json.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    if (json[at] == '{' || json[at] == '[' || json[at] == '"') return ValueAt(json, at);
    size_t end = json.find_first_of(",}]", at);
    return json.substr(at, end - at);
}

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

const char kComAllFree[] =
    "[\"COM0\",\"COM1 (available)\",\"COM2 (available)\",\"COM3 (available)\",\"COM4 (available)\","
    "\"COM5 (available)\",\"COM6 (available)\",\"COM7 (available)\",\"COM8 (available)\",\"COM9 (available)\"";

class BluetoothScript : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(box_.Path().empty());
        top_ = box_.Path();
        std::filesystem::copy_file(std::string(SATROVA_SOURCE_DIR) + "/resources/demo/demo.nmea", top_ + "/demo.nmea");
        ports_ = "COM0 = replay:demo.nmea\n";
        bluetooth_ = "radio = on\ndevice = Demo GPS, 00:11:22:33:44:55, replay:demo.nmea\n"
                     "device = Second GPS, 00:11:22:33:44:66, script\n";
    }
    void WriteFile(const std::string &name, const std::string &bytes) { box_.Write(name, bytes); }
    std::string ReadFile(const std::string &name) { return box_.Read(name); }
    void WriteOptions(const OptionsRecord &record) {
        BYTE bytes[OPTIONS_RECORD_SIZE];
        EncodeOptionsRecord(&record, bytes);
        WriteFile("appdata/Satrova/options", std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
    }
    Played Play(const std::string &script) {
        const std::string profile = box_.WriteProfile(96, "[ports]\n" + ports_ + "[bluetooth]\n" + bluetooth_);
        const ProcessResult result = box_.Play(profile, script);
        Played run;
        run.exitCode = result.exitCode;
        run.lines = OutputLines(result.out);
        return run;
    }

    RunnerSandbox box_;
    std::string top_;
    std::string ports_;
    std::string bluetooth_;
};

TEST_F(BluetoothScript, SearchDoneStartAndTheReceiverKeptAcrossStarts) {
    Played run = Play(
        "menu Menu>GPS Setup\ndump\n"
        "softkey 1\nwait 5000\ndump\n"
        "dialog press IDOK\ndump\n"
        "key 0x30\nwait 3000\ndump\n"
        "answer IDYES\nmenu Menu>Exit\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.Boxes().size() == 1 && Has(run.Boxes()[0], "Do you really want to exit the program?"));
    std::vector<std::string> dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 4u);

    // Opened: COM0 is the profile's wired port, every other index is free; no receiver saved yet.
    std::string ports = ControlJson(dumps[0], 1108);
    EXPECT_EQ(Field(ports, "items"), std::string(kComAllFree) + ",\"Automatic\"]");
    EXPECT_EQ(Field(ports, "selection"), "10");
    EXPECT_EQ(Field(ControlJson(dumps[0], 1001), "items"), "[]");

    // The search found both receivers and selected the first.
    std::string devices = ControlJson(dumps[1], 1001);
    EXPECT_EQ(Field(devices, "items"), "[\"Demo GPS\",\"Second GPS\"]");
    EXPECT_EQ(Field(devices, "selection"), "0");
    EXPECT_TRUE(Has(dumps[1], "{\"text\":\"Retry\",\"command\":40062,\"enabled\":true}"));

    // Done stored it; the link's rate is the dialog's (the first, 4800).
    std::string settings = Field(dumps[2], "settings");
    EXPECT_EQ(Field(settings, "btDeviceName"), "\"Demo GPS\"");
    EXPECT_EQ(Field(settings, "btDeviceAddress"), std::to_string(0x001122334455ull));
    EXPECT_EQ(Field(settings, "useBluetooth"), "1");
    EXPECT_EQ(Field(dumps[2], "dialog"), "null");

    // Start GPS registered the highest free index and the receiver's sentences arrive.
    std::string link = Field(dumps[3], "link");
    EXPECT_EQ(Field(link, "running"), "1");
    EXPECT_EQ(Field(link, "portName"), "\"COM9:\"");
    EXPECT_EQ(Field(link, "baudRate"), "4800");
    EXPECT_EQ(Field(Field(dumps[3], "fix"), "utcDate"), "\"190107\"");
    EXPECT_NE(Field(Field(dumps[3], "fix"), "utcTime"), "\"\"");

    // Exit wrote the receiver into the options file: the name as UTF-16, the address low word first.
    std::string options = ReadFile("appdata/Satrova/options");
    ASSERT_EQ(options.size(), 600u);
    const char name[] = "D\0e\0m\0o\0 \0G\0P\0S\0\0\0";
    EXPECT_EQ(options.substr(60, sizeof name - 1), std::string(name, sizeof name - 1));
    EXPECT_EQ(options.substr(60 + sizeof name - 1, 516 - (sizeof name - 1)), std::string(516 - (sizeof name - 1), '\0'));
    EXPECT_EQ(options.substr(576, 8), std::string("\x55\x44\x33\x22\x11\x00\x00\x00", 8));

    // The next start reads it back: the dialog lists the saved receiver as its only entry.
    run = Play("dump\nmenu Menu>GPS Setup\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Field(Field(dumps[0], "settings"), "btDeviceName"), "\"Demo GPS\"");
    EXPECT_EQ(Field(Field(dumps[0], "settings"), "btDeviceAddress"), std::to_string(0x001122334455ull));
    EXPECT_EQ(Field(ControlJson(dumps[1], 1001), "items"), "[\"Demo GPS\"]");
}

TEST_F(BluetoothScript, RadioOffWithoutAutoPower) {
    bluetooth_ = "radio = off\ndevice = Demo GPS, 00:11:22:33:44:55, replay:demo.nmea\n";
    Played run = Play("menu Menu>GPS Setup\nsoftkey 1\nwait 5000\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>{
                               "msgbox caption=\"Satrova\" icon=information buttons=ok text=\"Please turn on Bluetooth first!\""});
}

TEST_F(BluetoothScript, NoReceiverInRangeThenDoneClearsTheReceiver) {
    bluetooth_ = "radio = on\n";
    OptionsRecord options = DefaultOptionsRecord();
    for (size_t i = 0; i < 7; ++i) options.btDeviceName[i] = static_cast<WCHAR16>("Old GPS"[i]);
    options.btDeviceAddress = 0xBB;
    options.keepBacklightOn = 0;
    WriteOptions(options);
    Played run = Play("menu Menu>GPS Setup\nsoftkey 1\nwait 5000\ndump\ndialog press IDOK\nkey 0x30\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Boxes(),
              (std::vector<std::string>{
                  "msgbox caption=\"Satrova\" icon=information buttons=ok text=\"No Bluetooth GPS found!\\n\\nPlease "
                  "make sure GPS is turned on and try again!\"",
                  "msgbox caption=\"Satrova\" icon=information buttons=ok text=\"Please search your Bluetooth GPS in "
                  "GPS Setup first.\""}));
    std::vector<std::string> dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Field(ControlJson(dumps[0], 1001), "items"), "[]");
    EXPECT_EQ(Field(Field(dumps[1], "settings"), "btDeviceName"), "\"\"");
    EXPECT_EQ(Field(Field(dumps[1], "settings"), "btDeviceAddress"), "0");
    EXPECT_EQ(Field(Field(dumps[1], "link"), "running"), "0");
}

TEST_F(BluetoothScript, CancelAfterASearchKeepsTheSavedReceiver) {
    OptionsRecord options = DefaultOptionsRecord();
    for (size_t i = 0; i < 7; ++i) options.btDeviceName[i] = static_cast<WCHAR16>("Old GPS"[i]);
    options.btDeviceAddress = 0xBB;
    WriteOptions(options);
    Played run = Play(
        "menu Menu>GPS Setup\nsoftkey 1\nwait 5000\ndump\nsoftkey 2\n"
        "menu Menu>GPS Setup\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.Boxes().empty());
    std::vector<std::string> dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Field(ControlJson(dumps[0], 1001), "items"), "[\"Demo GPS\",\"Second GPS\"]");
    EXPECT_EQ(Field(ControlJson(dumps[1], 1001), "items"), "[\"Old GPS\"]");
    EXPECT_EQ(Field(Field(dumps[1], "settings"), "btDeviceName"), "\"Old GPS\"");
}

// Closing the dialog while its search runs: no message, no crash, the program goes on.
TEST_F(BluetoothScript, DialogClosedMidSearch) {
    Played run = Play(
        "menu Menu>GPS Setup\nsoftkey 1\nwait 1000\nsoftkey 2\nwait 5000\ndump\n"
        "menu Menu>GPS Setup\nsoftkey 1\nwait 2000\ndialog press IDOK\nwait 5000\n"
        "answer IDYES\nmenu Menu>Exit\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.Boxes().size(), 1u);  // only the Exit question
    std::vector<std::string> dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(Field(dumps[0], "dialog"), "null");
    EXPECT_EQ(Field(Field(dumps[0], "settings"), "btDeviceName"), "\"\"");
}

// F8 opens GPS Setup while the GPS is stopped, and does nothing while it runs.
TEST_F(BluetoothScript, KeyF8WhileStopped) {
    Played run = Play(
        "key F8\ndump\ndialog check 1106 0\ndialog press IDOK\n"
        "key 0x30\nwait 1000\nkey F8\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Field(Field(dumps[0], "dialog"), "caption"), "\"GPS Setup\"");
    EXPECT_EQ(Field(Field(dumps[1], "link"), "running"), "1");
    EXPECT_EQ(Field(Field(dumps[1], "link"), "portName"), "\"COM0:\"");
    EXPECT_EQ(Field(dumps[1], "dialog"), "null");
}

// A wired receiver on a pty: Done on COM5 at 4800 makes Start GPS open "COM5:" at 4800 baud.
TEST_F(BluetoothScript, WiredPortAtTheChosenRate) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    ports_ += "COM5 = " + slave + "\n";
    Played run = Play(
        "menu Menu>GPS Setup\ndialog check 1106 0\ndump\ndialog select 1108 5\ndialog select 1107 0\n"
        "dialog press IDOK\nkey 0x30\nwait 1000\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.Boxes().empty()) << run.Boxes()[0];
    std::vector<std::string> dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    // The pty's index is taken, so it is not offered as available.
    std::string ports = Field(ControlJson(dumps[0], 1108), "items");
    EXPECT_TRUE(Has(ports, "\"COM4 (available)\",\"COM5\",\"COM6 (available)\"")) << ports;
    EXPECT_TRUE(Has(dumps[0], "{\"text\":\"Search\",\"command\":40060,\"enabled\":false}"));
    std::string link = Field(dumps[1], "link");
    EXPECT_EQ(Field(link, "running"), "1");
    EXPECT_EQ(Field(link, "portName"), "\"COM5:\"");
    EXPECT_EQ(Field(link, "baudRate"), "4800");
    EXPECT_EQ(Field(Field(dumps[1], "settings"), "useBluetooth"), "0");
    EXPECT_EQ(Field(Field(dumps[1], "settings"), "comPort"), "5");

    // The tty kept the rate the program set (a fresh pty starts at 38400).
    int fd = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    struct termios2 t;
    ASSERT_EQ(ioctl(fd, TCGETS2, &t), 0);
    EXPECT_EQ(t.c_ospeed, 4800u);
    EXPECT_EQ(t.c_ispeed, 4800u);
    close(fd);
    close(master);
}

// The desktop's close (the window's button, logging out, SIGTERM) saves as Exit with Yes does,
// without asking; an open GPS Setup is cancelled first, so its unconfirmed choice is not kept.
struct CloseCase {
    const char *name;
    const char *afterChoice;  // script lines between the confirmed choice and `close`
    int unitSystem;
};

void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class CloseScript : public BluetoothScript, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseScript, SavesTheUnitAndTheConfirmedReceiver) {
    OptionsRecord options = DefaultOptionsRecord();
    options.keepBacklightOn = 0;
    WriteOptions(options);
    Played run = Play(std::string("menu Menu>Unit>Nautical\n"
                                  "menu Menu>GPS Setup\nsoftkey 1\nwait 5000\ndialog press IDOK\n") +
                      GetParam().afterChoice + "close\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, std::vector<std::string>{"exit 0"}) << "no question, no message";

    OptionsRecord expected = options;
    expected.unitSystem = GetParam().unitSystem;
    expected.useBluetooth = 1;
    expected.baudIndex = 0;
    for (size_t i = 0; i < 8; ++i) expected.btDeviceName[i] = static_cast<WCHAR16>("Demo GPS"[i]);
    expected.btDeviceAddress = 0x001122334455ull;
    BYTE bytes[OPTIONS_RECORD_SIZE];
    EncodeOptionsRecord(&expected, bytes);
    EXPECT_EQ(ReadFile("appdata/Satrova/options"), std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
}

const CloseCase kCloseCases[] = {
    {"RightAfterDone", "", 2},
    {"WithTheMenuOpen", "menu Menu>Unit>Imperial\nsoftkey 2\n", 1},
    // The second receiver is selected and Auto Search cleared, but the dialog never sees Done.
    {"WithGpsSetupOpen", "menu Menu>GPS Setup\nsoftkey 1\nwait 5000\ndialog select 1001 1\ndialog check 1106 0\n", 2},
    {"WithGpsSetupSearching", "menu Menu>GPS Setup\nsoftkey 1\nwait 1000\n", 2},
};

INSTANTIATE_TEST_SUITE_P(Desktop, CloseScript, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

}  // namespace
