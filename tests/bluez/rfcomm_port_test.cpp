// The virtual COM port on BlueZ: registered as the program registers it, opened as COM9: and read
// like a tty, with a connected socket pair standing in for the radio's RFCOMM link.
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/internal/bluetooth_address.h"
#include "platform/internal/serial_rfcomm.h"
#include "tests/platform_devices/com_port.h"

namespace {

// Drives the virtual COM port from registration to a dropped link without a radio. SetUp registers
// COM9: and installs SocketPairRadio as the connector; when a test opens the port, that function
// hands it one end of a socket pair and keeps the other in radioEnd, where the test plays the
// receiver. The connector takes no context, so it shares its state with the tests through the
// globals below. The last test checks the conversion of addresses to and from text.
const GUID kSerialPortProfile = {0x00001101, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};

// The radio's side of the link, and the address the port asked for.
int radioEnd = -1;
BT_ADDR dialled = 0;
// Zero lets the connection succeed; any other value is handed back as the connector's error.
DWORD refusal = 0;

int SocketPairRadio(BT_ADDR address, DWORD *error) {
    dialled = address;
    if (refusal != 0) {
        *error = refusal;
        return -1;
    }
    int pair[2];
    // Both ends are non-blocking, so a read on radioEnd with nothing waiting fails at once instead
    // of hanging the test.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    radioEnd = pair[1];
    return pair[0];
}

class RfcommPort : public testing::Test {
protected:
    void SetUp() override {
        PlatformMutableProfile().bluetoothBackend = "bluez";
        PlatformBluetoothReset();
        PlatformSetRfcommConnector(SocketPairRadio);
        refusal = 0;
        dialled = 0;
        PORTEMUPortParams params{};
        params.device = 0xAABBCCDDEE0Full;
        params.uuidService = kSerialPortProfile;
        // params lives only until SetUp returns, while the port is opened later, so this pointer
        // is good only during registration.
        registration_ = RegisterDevice(L"COM", 9, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
        ASSERT_NE(registration_, nullptr);
    }
    // Copes with a port that never opened and a radio end the test already closed. Resetting
    // radioEnd keeps a later test from closing a descriptor number that has since been reused.
    void TearDown() override {
        if (com_ != INVALID_HANDLE_VALUE) CloseHandle(com_);
        if (radioEnd >= 0) close(radioEnd);
        radioEnd = -1;
        DeregisterDevice(registration_);
        PlatformSetRfcommConnector(nullptr);
    }
    // Waits for the next bytes (or the end) as the link does and returns them.
    std::string NextBytes() {
        DWORD events = 0;
        if (!WaitCommEvent(com_, &events, nullptr)) return "";
        return ReadWaiting(com_);
    }

    // Built before SetUp and destroyed after TearDown, so the profile is changed within its
    // lifetime.
    ProfileSandbox sandbox_;
    HANDLE registration_ = nullptr;
    HANDLE com_ = INVALID_HANDLE_VALUE;
};

TEST_F(RfcommPort, TheReceiversSentencesArriveAndCommandsGoOut) {
    com_ = OpenCom(L"COM9:");
    ASSERT_NE(com_, INVALID_HANDLE_VALUE);
    EXPECT_EQ(dialled, 0xAABBCCDDEE0Full);
    ConfigureLikeTheLink(com_);
    const std::string sentence = "$GPRMC,153045,A,5332.1,N,00955.3,E,0.0,0.0,190107,,*1F\r\n";
    ASSERT_EQ(write(radioEnd, sentence.data(), sentence.size()), static_cast<ssize_t>(sentence.size()));
    std::string got;
    // A stream keeps no message boundaries, so the sentence may come in several pieces; an empty
    // piece means the wait failed or brought nothing, and ends the loop.
    while (got.size() < sentence.size()) {
        std::string more = NextBytes();
        if (more.empty()) break;
        got += more;
    }
    EXPECT_EQ(got, sentence);

    const char command[] = "$PSRF100,1,4800,8,1,0*0E\r\n";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(com_, command, sizeof command - 1, &written, nullptr));
    EXPECT_EQ(written, sizeof command - 1);
    char back[64] = {};
    // The 26 command bytes go out without their NUL; the zeroed buffer supplies the terminator for
    // the comparison below.
    EXPECT_EQ(read(radioEnd, back, sizeof back), static_cast<ssize_t>(sizeof command - 1));
    EXPECT_STREQ(back, command);
}

// The link dropped mid-stream (mid-sentence): the port becomes a vanished device, which is the
// link's disconnect path.
TEST_F(RfcommPort, ADroppedLinkIsAVanishedDevice) {
    com_ = OpenCom(L"COM9:");
    ASSERT_NE(com_, INVALID_HANDLE_VALUE);
    ConfigureLikeTheLink(com_);
    ASSERT_EQ(write(radioEnd, "$GPGGA,1", 8), 8);
    EXPECT_EQ(NextBytes(), "$GPGGA,1");
    close(radioEnd);
    // Tells TearDown that this end is already closed.
    radioEnd = -1;
    DWORD events = 0;
    EXPECT_FALSE(WaitCommEvent(com_, &events, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
}

TEST_F(RfcommPort, AReceiverThatDoesNotAnswerDoesNotOpen) {
    refusal = ERROR_DEVICE_NOT_CONNECTED;
    EXPECT_EQ(OpenCom(L"COM9:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    // refusal is still set, yet the error differs: an unregistered name fails before the
    // connector's answer counts.
    EXPECT_EQ(OpenCom(L"COM8:"), INVALID_HANDLE_VALUE);  // nothing registered there
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(BluetoothAddress, TextAndNumber) {
    struct Case {
        const char *text;
        bool ok;
        BT_ADDR value;
    } cases[] = {
        {"00:11:22:33:44:55", true, 0x001122334455ull},
        {"aa:BB:cc:DD:ee:0F", true, 0xAABBCCDDEE0Full},
        {"00:11:22:33:44", false, 0},
        {"00:11:22:33:44:55:66", false, 0},
        {"00-11-22-33-44-55", false, 0},
        {"00:11:22:33:44:5G", false, 0},
        {"", false, 0},
    };
    // Parsing takes either letter case but exactly six colon-separated pairs; the value is
    // compared only on success.
    for (const Case &c : cases) {
        BT_ADDR value = 0;
        EXPECT_EQ(BluetoothParseAddress(c.text, &value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(BluetoothAddressText(0xAABBCCDDEE0Full), "AA:BB:CC:DD:EE:0F");
    EXPECT_EQ(BluetoothAddressText(0x001122334455ull), "00:11:22:33:44:55");
}

}  // namespace
