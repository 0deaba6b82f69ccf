// The ports of a profile without [ports]: a fake device folder of links to ptys and a gpsd
// stand-in give the mapping; each failing open keeps the cause its message will show.

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/internal/failure_cause.h"
#include "platform/internal/port_lookup.h"
#include "tests/platform_devices/com_port.h"
#include "tests/support/gpsd_standin.h"
#include "tests/support/receiver_pty.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct TreeCase {
    const char *name;
    std::vector<const char *> links;  // below dev/, each a link to the pty
    std::vector<const char *> files;  // below dev/, plain files (never taken)
    bool gpsd;
    std::vector<const char *> expected;  // COM0..COM9, relative to dev/ ("gpsd" for the stand-in)
};

void PrintTo(const TreeCase &c, std::ostream *out) { *out << c.name; }

class LookUpTree : public testing::TestWithParam<TreeCase> {};

TEST_P(LookUpTree, MapsTheRuleOrder) {
    const TreeCase &c = GetParam();
    TempFolder box("satrova-lookup");
    ReceiverPty pty;
    ASSERT_FALSE(pty.Slave().empty());
    const std::string dev = box.File("dev");
    fs::create_directories(dev + "/serial/by-id");
    for (const char *link : c.links) fs::create_symlink(pty.Slave(), dev + "/" + link);
    for (const char *file : c.files) box.Write(std::string("dev/") + file, "not a device");
    GpsdStandIn gpsd;
    const std::string address = c.gpsd ? gpsd.Address() : "127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    std::string ports[10];
    PlatformLookUpPorts(dev, address, ports);
    for (int i = 0; i < 10; ++i) {
        std::string want = c.expected.size() > static_cast<size_t>(i) ? c.expected[i] : "";
        if (want == "gpsd") want = "gpsd:" + address;
        else if (!want.empty()) want = dev + "/" + want;
        EXPECT_EQ(ports[i], want) << "COM" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookUpTree,
    testing::Values(
        TreeCase{"NothingThere", {}, {}, false, {}},
        TreeCase{"GpsdAloneOnCom1", {}, {}, true, {"", "gpsd"}},
        // Stable names win over the kernel's; rfcomm links come after them.
        TreeCase{"ByIdNamesThenRfcomm",
                 {"serial/by-id/usb-u-blox_GNSS-if00", "serial/by-id/usb-Prolific_2303-if00-port0", "ttyUSB0",
                  "rfcomm1", "rfcomm0"},
                 {},
                 true,
                 {"", "gpsd", "serial/by-id/usb-Prolific_2303-if00-port0", "serial/by-id/usb-u-blox_GNSS-if00",
                  "rfcomm0", "rfcomm1"}},
        // Without by-id: ACM before USB, numbers by value; files that are no device are skipped,
        // and COM1 stays gpsd's even when none answers.
        TreeCase{"KernelNamesInNumberOrder",
                 {"ttyUSB0", "ttyACM10", "ttyACM2", "rfcomm0"},
                 {"ttyACM3", "ttyS0x"},
                 false,
                 {"", "", "ttyACM2", "ttyACM10", "ttyUSB0", "rfcomm0"}},
        TreeCase{"NineAndMoreFillCom2ToCom9",
                 {"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB3", "ttyUSB4", "ttyUSB5", "ttyUSB6", "ttyUSB7", "ttyUSB8"},
                 {},
                 false,
                 {"", "", "ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB3", "ttyUSB4", "ttyUSB5", "ttyUSB6", "ttyUSB7"}}),
    [](const testing::TestParamInfo<TreeCase> &info) { return std::string(info.param.name); });

class PortCauses : public testing::Test {
protected:
    ProfileSandbox sandbox_;
};

TEST_F(PortCauses, EachFailingOpenNamesThePortItsSourceAndTheReason) {
    ReceiverPty pty;
    const int refused = ClosedLoopbackPort();
    DeviceProfile &p = PlatformMutableProfile();
    p.ports[1] = "gpsd:127.0.0.1:" + std::to_string(refused);
    p.ports[4] = sandbox_.File("missing.nmea").insert(0, "replay:");
    p.ports[5] = pty.Slave();
    p.ports[6] = sandbox_.Write("plain.txt", "text");
    struct Case {
        const wchar_t *port;
        std::string cause;
    };
    const Case cases[] = {
        {L"COM1:", "COM1 = gpsd 127.0.0.1:" + std::to_string(refused) + ": connection refused"},
        {L"COM3:", "COM3 is not mapped to a receiver (see satrova --ports)"},
        {L"COM4:", "COM4 = replay:" + sandbox_.File("missing.nmea") + ": No such file or directory"},
        {L"COM6:", "COM6 = " + sandbox_.File("plain.txt") + ": not a serial device"},
    };
    for (const Case &c : cases) {
        PlatformSetFailureCause("an older cause");
        EXPECT_EQ(OpenCom(c.port), INVALID_HANDLE_VALUE);
        EXPECT_EQ(PlatformFailureCause(), c.cause);
    }
    // An open that works forgets the older cause; one already open says so.
    PlatformSetFailureCause("an older cause");
    HANDLE open = OpenCom(L"COM5:");
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    EXPECT_EQ(PlatformFailureCause(), "");
    EXPECT_EQ(OpenCom(L"COM5:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(PlatformFailureCause(), "COM5 = " + pty.Slave() + ": already open");
    CloseHandle(open);
}

// Root opens every tty; as another user the pty (root's, mode 620) is refused as a serial device
// outside the dialout group is.
TEST_F(PortCauses, ATtyTheUserMayNotOpenNamesTheDialoutGroup) {
    ReceiverPty pty;
    PlatformMutableProfile().ports[5] = pty.Slave();
    const std::string expected =
        "COM5 = " + pty.Slave() + ": Permission denied \u2014 add yourself to the \"dialout\" group";
    const int result = RunAsUnprivileged([&] {
        if (OpenCom(L"COM5:") != INVALID_HANDLE_VALUE) return 2;
        return PlatformFailureCause() == expected ? 0 : 3;
    });
    EXPECT_EQ(result, 0) << "expected: " << expected;
}

// The ports of a profile without [ports] come from its [lookup] places, under the test backend
// only when the profile names them.
TEST_F(PortCauses, WithoutPortsTheLookupMapsAndOpensWhatIsAttached) {
    ReceiverPty pty;
    const std::string dev = sandbox_.File("dev");
    fs::create_directories(dev);
    fs::create_symlink(pty.Slave(), dev + "/ttyACM0");
    GpsdStandIn gpsd;
    EXPECT_EQ(GetFoundReceiverPort(TRUE), -1);
    EXPECT_EQ(PlatformPortSource(2), "");

    PlatformResetPortLookup();
    DeviceProfile &p = PlatformMutableProfile();
    p.lookupDev = dev;
    p.lookupGpsd = gpsd.Address();
    p.lookupSet = true;
    EXPECT_EQ(PlatformPortSource(1), "gpsd:" + gpsd.Address());
    EXPECT_EQ(PlatformPortSource(2), dev + "/ttyACM0");
    EXPECT_EQ(GetFoundReceiverPort(FALSE), 1);
    HANDLE port = OpenCom(L"COM2:");
    EXPECT_NE(port, INVALID_HANDLE_VALUE);
    CloseHandle(port);

    // A [ports] entry, even an empty one, replaces the whole rule.
    p.portsListed = true;
    EXPECT_EQ(PlatformPortSource(2), "");
    EXPECT_EQ(GetFoundReceiverPort(TRUE), -1);
}

uint32_t Crc32(const std::string &bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Chunks of a PNG with their CRCs.
std::string Chunk(const char *type, const std::string &data) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((data.size() >> shift) & 0xFF);
    std::string body = std::string(type, 4) + data;
    const uint32_t crc = Crc32(body);
    out += body;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((crc >> shift) & 0xFF);
    return out;
}

std::string PngHeader(uint32_t width, uint32_t height) {
    std::string ihdr;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) ihdr += static_cast<char>((v >> shift) & 0xFF);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr);
}

TEST_F(PortCauses, AnImageThatDoesNotLoadSaysWhy) {
    struct Case {
        const char *file;
        std::string bytes;
        const char *cause;
    };
    const Case cases[] = {
        {"huge.png", PngHeader(5000, 5000) + Chunk("IDAT", std::string("\x78\x9c", 2)) + Chunk("IEND", ""),
         "5000 \u00d7 5000 pixels is over the 4096 \u00d7 4096 limit"},
        {"notes.jpg", "These are my notes, not a picture.\n", "not a JPEG file"},
        {"renamed.png", "These are my notes, not a picture.\n", "not a PNG file"},
        {"cut.png", PngHeader(64, 64) + Chunk("IDAT", std::string("\x78\x9c", 2)), "truncated"},
    };
    for (const Case &c : cases) {
        sandbox_.Write(std::string("root/") + c.file, c.bytes);
        const std::wstring path = L"\\" + std::wstring(c.file, c.file + std::strlen(c.file));
        PlatformSetFailureCause("an older cause");
        EXPECT_EQ(SHLoadImageFile(path.c_str()), nullptr) << c.file;
        EXPECT_EQ(PlatformFailureCause(), c.cause) << c.file;
    }
    SHLoadImageFile(L"\\absent.png");
    EXPECT_EQ(PlatformFailureCause(), "No such file or directory");
}

TEST_F(PortCauses, TakingTheCauseHandsItOverOnceAndOnlyWhenCausesAreOn) {
    PlatformSetFailureCause("COM3 is not mapped to a receiver (see satrova --ports)");
    wchar_t text[80] = L"x";
    EXPECT_EQ(TakeFailureCause(text, 80), 0u);  // the test backend shows the handheld's texts alone
    EXPECT_EQ(std::wstring(text), L"");
    PlatformMutableProfile().failureCauses = 1;
    PlatformSetFailureCause("4500 \u00d7 5000 pixels is over the 4096 \u00d7 4096 limit");
    wchar_t small[12];
    EXPECT_EQ(TakeFailureCause(small, 12), 11u);  // cut to the buffer, terminated
    EXPECT_EQ(std::wstring(small), L"4500 \u00d7 5000");
    EXPECT_EQ(TakeFailureCause(text, 80), 0u);
    EXPECT_EQ(std::wstring(text), L"");
}

}  // namespace
