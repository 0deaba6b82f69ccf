// Receivers found without [ports], through the script runner and the program: the first start
// chooses what the look-up mapped, `satrova --ports` lists it, and the failure messages of a
// port or a map image end with the host's reason (here turned on with [messages] causes).

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gpsd_standin.h"
#include "tests/support/receiver_pty.h"
#include "tests/support/runner_sandbox.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// One state of the host at a first start and the settings it must lead to. The fragment in
// settings ends with a comma, so "comPort":1, cannot match a longer number that begins with 1.
struct FirstStart {
    const char *name;
    bool gpsd;
    bool usbReceiver;
    const char *settings;  // what the dump shows
};

// googletest prints the parameter through this; without it, it would print the struct's raw bytes,
// pointers included, which can differ from run to run.
void PrintTo(const FirstStart &c, std::ostream *out) { *out << c.name; }

class FirstStartChoice : public testing::TestWithParam<FirstStart> {};

TEST_P(FirstStartChoice, TakesTheLowestFoundPortInsteadOfTheBluetoothSearch) {
    const FirstStart &c = GetParam();
    RunnerSandbox box;
    ReceiverPty pty;
    ASSERT_FALSE(pty.Slave().empty());
    fs::create_directories(box.File("dev/serial/by-id"));
    // The look-up sees the receiver as a link in by-id, and opening that link reaches the
    // pseudo-terminal.
    if (c.usbReceiver) fs::create_symlink(pty.Slave(), box.File("dev/serial/by-id/usb-u-blox_GNSS_receiver-if00"));
    GpsdStandIn gpsd;
    const std::string address = c.gpsd ? gpsd.Address() : "127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    const std::string profile =
        box.WriteProfile(96, "[lookup]\ndev = " + box.File("dev") + "\ngpsd = " + address + "\n");
    // The first dump shows the choice before any key is pressed; key 0x30 is Start GPS, and the
    // second dump shows whether the link came up on that port.
    const ProcessResult run = box.Play(profile, "dump\nkey 0x30\nwait 1000\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    // Two dumps and the closing "exit 0" make 3 lines. With nothing attached a message box comes
    // between the dumps and makes it 4, so lines[1] is either the second dump or that box.
    ASSERT_EQ(lines.size(), c.gpsd || c.usbReceiver ? 3u : 4u) << run.out;
    EXPECT_TRUE(Has(lines[0], c.settings)) << lines[0].substr(0, 400);
    // This branch must come first: GpsdAnswering has the USB receiver as well, so both ports are
    // found and COM1 has to win over COM2.
    if (c.gpsd) {
        EXPECT_TRUE(Has(lines[1], R"("link":{"running":1,)")) << lines[1].substr(0, 300);
        EXPECT_TRUE(Has(lines[1], R"("portName":"COM1:")"));
        EXPECT_EQ(gpsd.Clients(), 2);  // the look-up's greeting, then Start GPS
    } else if (c.usbReceiver) {
        EXPECT_TRUE(Has(lines[1], R"("link":{"running":1,)")) << lines[1].substr(0, 300);
        EXPECT_TRUE(Has(lines[1], R"("portName":"COM2:")"));
    } else {
        EXPECT_EQ(lines[1], "msgbox caption=\"Satrova\" icon=information buttons=ok text=\"Please search your "
                            "Bluetooth GPS in GPS Setup first.\"");
    }
}

// A USB receiver alone is still COM2, not COM1: its number does not move down when no gpsd
// answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStartChoice,
    testing::Values(FirstStart{"GpsdAnswering", true, true, R"("useBluetooth":0,"baudIndex":0,"comPort":1,)"},
                    FirstStart{"UsbReceiverOnly", false, true, R"("useBluetooth":0,"baudIndex":0,"comPort":2,)"},
                    FirstStart{"NothingAttached", false, false, R"("useBluetooth":1,"baudIndex":0,"comPort":0,)"}),
    [](const testing::TestParamInfo<FirstStart> &info) { return std::string(info.param.name); });

// Only a first start chooses: a saved options file keeps the Bluetooth search it holds.
TEST(FirstStartChoice, LaterStartsKeepTheSavedReceiver) {
    RunnerSandbox box;
    GpsdStandIn gpsd;
    const std::string nothing = box.WriteProfile(96, "[lookup]\ndev =\ngpsd = 127.0.0.1:" +
                                                         std::to_string(ClosedLoopbackPort()) + "\n");
    // The first start finds no receiver, and after Menu>Exit the options file must exist. Without
    // that file the next run would be a first start too, and the test would prove nothing.
    ProcessResult run = box.Play(nothing, "menu Menu>Exit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(box.Exists("appdata/Satrova/options"));
    const std::string found = box.WriteProfile(96, "[lookup]\ndev =\ngpsd = " + gpsd.Address() + "\n");
    // The same sandbox is used again, so this start reads the saved options although a gpsd now
    // answers.
    run = box.Play(found, "dump\n");
    EXPECT_TRUE(Has(DumpLine(run.out), R"("useBluetooth":1,"baudIndex":0,"comPort":0,)")) << run.out.substr(0, 300);
}

class CauseLines : public testing::Test {
protected:
    RunnerDevice device;
    // The causes line is switched on for each test here, before the test body adds its own ports
    // or files.
    void SetUp() override { device.extra = "[messages]\ncauses = on\n"; }
};

TEST_F(CauseLines, StartGpsSaysWhichPortFailedAndWhy) {
    const int refused = ClosedLoopbackPort();
    device.ports = "COM1 = gpsd:127.0.0.1:" + std::to_string(refused) + "\n";
    const std::string box = "msgbox caption=\"Satrova\" icon=information buttons=ok text=\"Unable to connect to the GPS "
                            "(0x08200a06).\\n\\nPlease check the GPS connection setup and try Start GPS again.\\n";
    // Two ways to fail: COM1 is mapped but its address refuses the connection, and COM3 has no
    // entry in the profile at all.
    const struct {
        int comPort;
        std::string cause;
    } cases[] = {
        {1, "COM1 = gpsd 127.0.0.1:" + std::to_string(refused) + ": connection refused"},
        {3, "COM3 is not mapped to a receiver (see satrova --ports)"},
    };
    for (const auto &c : cases) {
        // The options file is rewritten before each run, so that Start GPS tries the port of this
        // case.
        device.WriteOptions({{16, 0}, {24, static_cast<uint32_t>(c.comPort)}});
        const ProcessResult run = device.Play("key 0x30");
        // The whole output must match, so the cause has to be the last line inside the box text;
        // the same cause also goes to the error output.
        EXPECT_EQ(OutputLines(run.out), (std::vector<std::string>{box + c.cause + "\"", "exit 0"})) << c.comPort;
        EXPECT_TRUE(Has(run.err, "satrova: " + c.cause + "\n")) << run.err;
    }
}

TEST_F(CauseLines, LoadMapSaysWhatIsWrongWithTheImage) {
    // A PNG header of 5000 x 5000 (the decoder refuses it before any pixel), and a text file.
    const std::string ihdr = std::string("\x00\x00\x00\x0dIHDR\x00\x00\x13\x88\x00\x00\x13\x88\x08\x02\x00\x00\x00", 21);
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + ihdr;
    uint32_t crc = 0xFFFFFFFFu;
    // A PNG chunk's checksum covers its type and data but not the 4 length bytes, so the loop
    // starts at 4. It is a bitwise CRC-32, appended below with the high byte first.
    for (size_t i = 4; i < ihdr.size(); ++i) {
        crc ^= static_cast<unsigned char>(ihdr[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((crc >> shift) & 0xFF);
    // The lengths given to std::string are needed because the literals hold zero bytes, which
    // would otherwise end them. Here 4 length, 4 type, 2 data and 4 checksum bytes make 14.
    png += std::string("\x00\x00\x00\x02IDAT\x78\x9c\x00\x00\x00\x00", 14);
    std::ofstream(device.Path("root/huge.png"), std::ios::binary) << png;
    std::ofstream(device.Path("root/notes.jpg"), std::ios::binary) << "Shopping: bread, milk.\n";
    const auto load = [](int index) {
        // The root list shows three folders first (rows 0 to 2), so huge.png is row 3 and
        // notes.jpg row 4.
        return "menu Menu>Map>Load Map\ndialog select 40025 " + std::to_string(3 + index) + "\ndialog press 40025\n";
    };
    const ProcessResult run = device.Play(load(0) + load(1));
    EXPECT_EQ(OutputLines(run.out),
              (std::vector<std::string>{
                  "msgbox caption=\"Satrova\" icon=error buttons=ok text=\"Loading huge.png failed! There may not "
                  "have enough memory!\\n5000 \u00d7 5000 pixels is over the 4096 \u00d7 4096 limit\"",
                  "msgbox caption=\"Satrova\" icon=error buttons=ok text=\"Loading notes.jpg failed! There may not "
                  "have enough memory!\\nnot a JPEG file\"",
                  "exit 0"}))
        << run.err;
}

// `satrova --ports` of the build: the mapping now, and whether each port answers.
TEST(PortsOption, ListsTheFoundPortsAndWhetherTheyAnswer) {
    RunnerSandbox box;
    ReceiverPty pty;
    fs::create_directories(box.File("dev"));
    fs::create_symlink(pty.Slave(), box.File("dev/ttyUSB0"));
    // An ordinary file with a serial device's name must not get a port: COM3 stays unmapped below.
    box.Write("dev/ttyUSB1", "a file, not a device");
    GpsdStandIn gpsd;
    // dev is relative here, yet the listing must show the full path inside the sandbox.
    const std::string profile = box.Write("device.ini", "[lookup]\ndev = dev\ngpsd = " + gpsd.Address() + "\n");
    ProcessResult run = RunProcess({ProgramPath(), "--ports"}, {{"SATROVA_DEVICE", profile}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "COM ports found now (" + profile + " names no [ports]):\n"
                       "COM0  -  free for a Bluetooth virtual port\n"
                       "COM1  gpsd:" + gpsd.Address() + "  answers\n"
                       "COM2  " + box.File("dev/ttyUSB0") + "  opens\n"
                       "COM3  -  not mapped\nCOM4  -  not mapped\nCOM5  -  not mapped\nCOM6  -  not mapped\n"
                       "COM7  -  not mapped\nCOM8  -  not mapped\nCOM9  -  not mapped\n");

    // A profile's [ports] is listed as it stands.
    const int refused = ClosedLoopbackPort();
    // Writing to the same path replaces the [lookup] profile, so SATROVA_DEVICE stays as it was.
    // With [ports] given, COM0 is listed as not mapped instead of free for Bluetooth, and a
    // refused port still leaves the exit code at 0.
    box.Write("device.ini", "[ports]\nCOM3 = " + pty.Slave() + "\nCOM7 = gpsd:127.0.0.1:" + std::to_string(refused) +
                                "\nCOM8 = script\n");
    run = RunProcess({ProgramPath(), "--ports"}, {{"SATROVA_DEVICE", profile}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "COM ports of the device profile " + profile + ":\n"
                       "COM0  -  not mapped\nCOM1  -  not mapped\nCOM2  -  not mapped\n"
                       "COM3  " + pty.Slave() + "  opens\n"
                       "COM4  -  not mapped\nCOM5  -  not mapped\nCOM6  -  not mapped\n"
                       "COM7  gpsd:127.0.0.1:" + std::to_string(refused) + "  connection refused\n"
                       "COM8  script  bytes pushed by the script runner\n"
                       "COM9  -  not mapped\n");
}

}  // namespace
