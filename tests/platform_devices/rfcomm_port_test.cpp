// The virtual COM port on BlueZ: registered as the program registers it, opened as COM9: and read
// like a tty, with a connected socket pair standing in for the radio's RFCOMM link and a packet
// socket pair with a small responder standing in for the receiver's service discovery server.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/internal/bluetooth_address.h"
#include "platform/internal/sdp_client.h"
#include "platform/internal/sdp_query.h"
#include "platform/internal/serial_rfcomm.h"
#include "tests/platform_devices/sdp_bytes.h"
#include "tests/platform_devices/com_port.h"

namespace {

// Registers a COM port as device 9 and runs it over two fake transports. SetUp installs
// SocketPairRadio and PacketPairServer as connectors, so opening COM9: first asks the discovery
// fake for a channel and then dials the radio fake with it. The fakes report through the globals
// below, which outlive a single test and are therefore cleared in SetUp. The discovery fake
// answers from its own thread, so the port's side must be closed before that thread is joined, and
// the thread joined before its recorded requests are read.
const GUID kSerialPortProfile = {0x00001101, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};

// The radio's side of the link, and the address and channel the port asked for.
int radioEnd = -1;
BT_ADDR dialled = 0;
int dialledChannel = 0;
// While this is nonzero, dialling fails with it as the error code.
DWORD refusal = 0;

// Notes the address and channel before it decides whether to refuse, so a refused dial is recorded
// too. On success the caller gets one end of the pair, and the test keeps the other in radioEnd
// and has to close it.
int SocketPairRadio(BT_ADDR address, int channel, DWORD *error) {
    dialled = address;
    dialledChannel = channel;
    if (refusal != 0) {
        *error = refusal;
        return -1;
    }
    int pair[2];
    // The flags apply to both ends, so the test's own reads on radioEnd do not block either: the
    // bytes must already be there.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    radioEnd = pair[1];
    return pair[0];
}

// The receiver's service discovery server: answers each request with the next reply (an empty
// one hangs up), then stays silent until the port hangs up.
struct SdpServer {
    bool present = false;  // false: nothing answers on the discovery PSM
    // Used up in order by Serve, which holds references into it; it must not change while the
    // thread runs.
    std::vector<Bytes> replies;
    // Appended to by the server thread without a lock, so it is read after the join.
    std::vector<Bytes> requests;
    BT_ADDR asked = 0;
    // Must be joined before the next successful connect: assigning to a std::thread that is still
    // joinable ends the process.
    std::thread thread;
} sdp;

// Owns its end of the pair and closes it on every way out of the loop. The socket keeps packet
// boundaries, so one recv yields one whole request.
void Serve(int end) {
    size_t next = 0;
    for (;;) {
        uint8_t packet[1024];
        const ssize_t n = recv(end, packet, sizeof packet, 0);
        if (n <= 0) break;
        sdp.requests.emplace_back(packet, packet + n);
        // Out of replies: further requests are still recorded but get no answer, so the port has
        // to end the wait by itself.
        if (next == sdp.replies.size()) continue;
        const Bytes &reply = sdp.replies[next++];
        if (reply.empty()) break;
        // The port may have hung up already; without MSG_NOSIGNAL the send would then raise
        // SIGPIPE and kill the test program.
        send(end, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    close(end);
}

// Stands in for the connection to the discovery server. The address is noted even when no server
// is present, and SOCK_SEQPACKET delivers each reply as one packet, as the parser's length checks
// need.
int PacketPairServer(BT_ADDR address, int) {
    sdp.asked = address;
    if (!sdp.present) return -1;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    sdp.thread = std::thread(Serve, pair[1]);
    return pair[0];
}

void ResetServer(bool present, std::vector<Bytes> replies) {
    // Comes first because Serve reads replies and writes requests. The join returns once Serve has
    // left its loop, so the port's end has to be closed by then or this waits forever.
    if (sdp.thread.joinable()) sdp.thread.join();
    sdp.present = present;
    sdp.replies = std::move(replies);
    sdp.requests.clear();
    sdp.asked = 0;
}

// Writes bytes as upper-case hex with single spaces, so 06 and AB become "06 AB" and a failed
// comparison shows readable packets.
std::string Text(const Bytes &b) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t v : b) {
        if (!s.empty()) s += ' ';
        s += kHex[v >> 4];
        s += kHex[v & 15];
    }
    return s;
}

class RfcommPort : public testing::Test {
protected:
    void SetUp() override {
        PlatformMutableProfile().bluetoothBackend = "bluez";
        PlatformBluetoothReset();
        PlatformSetRfcommConnector(SocketPairRadio);
        PlatformSetSdpConnector(PacketPairServer);
        ResetServer(false, {});
        // Left over from an earlier test, a refusal would make each later open fail.
        refusal = 0;
        dialled = 0;
        dialledChannel = 0;
        PORTEMUPortParams params{};
        // The six bytes all differ, so a swapped or dropped byte shows up in the comparisons with
        // dialled and asked.
        params.device = 0xAABBCCDDEE0Full;
        params.uuidService = kSerialPortProfile;
        registration_ = RegisterDevice(L"COM", 9, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
        ASSERT_NE(registration_, nullptr);
    }
    void TearDown() override {
        // Closed before the server is reset at the end, since the join in there waits for the port
        // to hang up.
        if (com_ != INVALID_HANDLE_VALUE) CloseHandle(com_);
        if (radioEnd >= 0) close(radioEnd);
        radioEnd = -1;
        DeregisterDevice(registration_);
        PlatformSetRfcommConnector(nullptr);
        PlatformSetSdpConnector(nullptr);
        ResetServer(false, {});
    }
    // Opens COM9: against a server giving these replies, closes it again, and says which channel
    // the port dialled (0: it did not open).
    int ChannelDialled(bool present, std::vector<Bytes> replies) {
        ResetServer(present, std::move(replies));
        // Cleared so that a channel from the previous round cannot pass for this one's; the table
        // test calls this many times within one test.
        dialledChannel = 0;
        com_ = OpenCom(L"COM9:");
        if (com_ == INVALID_HANDLE_VALUE) return 0;
        CloseHandle(com_);
        // Marks the handle as closed, as the -1 does for radioEnd, so that TearDown does not close
        // either a second time.
        com_ = INVALID_HANDLE_VALUE;
        close(radioEnd);
        radioEnd = -1;
        // After this join the list of requests is complete and the caller can read it without
        // racing the thread.
        if (sdp.thread.joinable()) sdp.thread.join();
        return dialledChannel;
    }
    // Waits for the next bytes (or the end) as the link does and returns them.
    std::string NextBytes() {
        DWORD events = 0;
        if (!WaitCommEvent(com_, &events, nullptr)) return "";
        return ReadWaiting(com_);
    }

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
    // A stream may hand the sentence over in pieces, so they are gathered until the length is
    // reached. An empty piece means the wait failed or nothing came, and ends the loop instead of
    // spinning.
    while (got.size() < sentence.size()) {
        std::string more = NextBytes();
        if (more.empty()) break;
        got += more;
    }
    EXPECT_EQ(got, sentence);

    const char command[] = "$PSRF100,1,4800,8,1,0*0E\r\n";
    DWORD written = 0;
    // The minus one leaves out the string's terminating zero, which is not part of the command.
    ASSERT_TRUE(WriteFile(com_, command, sizeof command - 1, &written, nullptr));
    EXPECT_EQ(written, sizeof command - 1);
    // Zero-filled, so the bytes read back are terminated for the string comparison.
    char back[64] = {};
    EXPECT_EQ(read(radioEnd, back, sizeof back), static_cast<ssize_t>(sizeof command - 1));
    EXPECT_STREQ(back, command);
}

TEST_F(RfcommPort, TheChannelComesFromTheServiceRecordElseChannelOne) {
    const Bytes lists = ChannelThreeLists();
    // Cuts the 21 bytes between elements: 9 bytes of opening headers, the 5-byte L2CAP descriptor
    // and the 7-byte RFCOMM descriptor. The channel is in the last piece, so it is found only if
    // the pieces are joined in order.
    const Bytes head(lists.begin(), lists.begin() + 9), middle(lists.begin() + 9, lists.begin() + 14),
        tail(lists.begin() + 14, lists.end());
    Bytes truncated = lists;
    // The outer length still promises 19 bytes but only 18 follow it.
    truncated.pop_back();
    std::vector<Bytes> endless;
    // Each reply adds one byte and hands back a continuation state, so none of them is the last.
    // The transaction numbers count up from 1 as the port's requests do.
    for (uint16_t t = 1; t <= 40; ++t) endless.push_back(Response(t, Hex("35"), Hex("01")));
    struct Case {
        const char *name;
        bool present;
        std::vector<Bytes> replies;
        int channel;
    } cases[] = {
        {"the record's channel", true, {Response(1, lists, {})}, 3},
        {"the record over two packets", true, {Response(1, head, Hex("AB CD")), Response(2, middle + tail, {})}, 3},
        {"the record over three packets", true,
         {Response(1, head, Hex("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F")), Response(2, middle, Hex("42")),
          Response(3, tail, {})},
         3},
        {"no server", false, {}, 1},
        {"no Serial Port record", true, {Response(1, Hex("35 00"), {})}, 1},
        {"a record without RFCOMM", true, {Response(1, Hex("35 0C 35 0A 09 00 04 35 05 35 03 19 01 00"), {})}, 1},
        {"a broken record", true, {Response(1, truncated, {})}, 1},
        {"the record's end never sent", true, {Response(1, head, Hex("AB CD")), Response(2, middle, {})}, 1},
        {"the server's error", true, {Hex("01 00 01 00 02 00 03")}, 1},
        {"another transaction's answer", true, {Response(2, lists, {})}, 1},
        {"garbage", true, {Hex("FF 00 13 37")}, 1},
        {"hangs up without answering", true, {Bytes{}}, 1},
        {"hangs up mid-answer", true, {Response(1, head, Hex("AB CD")), Bytes{}}, 1},
        {"the answer never ends", true, endless, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ChannelDialled(c.present, c.replies), c.channel) << c.name;
        EXPECT_EQ(dialled, 0xAABBCCDDEE0Full) << c.name;
        // Without a server Serve never ran, so there are no requests to look at.
        if (!c.present) continue;
        EXPECT_EQ(sdp.asked, 0xAABBCCDDEE0Full) << c.name;
        ASSERT_FALSE(sdp.requests.empty()) << c.name;
        // Each open starts afresh with transaction 1 and an empty continuation state, whatever the
        // case before it did.
        EXPECT_EQ(Text(sdp.requests[0]), "06 00 01 00 0D 35 03 19 11 01 FF FF 35 03 09 00 04 00") << c.name;
        EXPECT_LT(sdp.requests.size(), 20u) << c.name << ": the port must give up on an endless answer";
    }
}

// A record far larger than any receiver's (60 KB) is not gathered without end: the port stops
// taking it and dials channel 1.
TEST_F(RfcommPort, AnAnswerTooLongToHoldIsDropped) {
    Bytes filler;
    // Gives 60000 bytes of two-byte elements. Seq32 fills in only the low 16 bits of a length, so
    // the whole, 60035 bytes here, has to stay below 65536.
    for (int i = 0; i < 30000; ++i) filler.insert(filler.end(), {0x08, 0x00});
    const Bytes lists = Seq32(Seq32(Hex("09 00 01") + Seq32(filler) +
                                    Hex("09 00 04") + Seq8(Seq8(Hex("19 01 00")) + Seq8(Hex("19 00 03 08 05")))));
    // Shows that the record itself is good and names channel 5, so the channel 1 expected below
    // cannot come from broken bytes.
    ASSERT_EQ(SdpRfcommChannel(lists.data(), lists.size()), 5);
    std::vector<Bytes> replies;
    uint16_t transaction = 0;
    for (size_t at = 0; at < lists.size(); at += 6000) {
        const size_t end = std::min(lists.size(), at + 6000);
        const Bytes chunk(lists.begin() + static_cast<long>(at), lists.begin() + static_cast<long>(end));
        // Makes 11 replies, the last with 35 bytes and an empty state that would end the answer.
        // The protocol stack lies in that last one.
        replies.push_back(Response(++transaction, chunk, end == lists.size() ? Bytes{} : Hex("01")));
    }
    ASSERT_LT(replies.size(), 16u);
    EXPECT_EQ(ChannelDialled(true, replies), 1);
    // The port stopped asking before it had been given the last piece.
    EXPECT_LT(sdp.requests.size(), replies.size());
}

// Each further request carries the continuation state the last packet handed back.
TEST_F(RfcommPort, TheContinuationStateGoesBack) {
    const Bytes lists = ChannelThreeLists();
    const Bytes head(lists.begin(), lists.begin() + 9), tail(lists.begin() + 9, lists.end());
    ASSERT_EQ(ChannelDialled(true, {Response(1, head, Hex("AB CD")), Response(2, tail, {})}), 3);
    ASSERT_EQ(sdp.requests.size(), 2u);
    // The two state bytes raise the parameter length from 0D to 0F, and the transaction number
    // moves on to 2.
    EXPECT_EQ(Text(sdp.requests[1]), "06 00 02 00 0F 35 03 19 11 01 FF FF 35 03 09 00 04 02 AB CD");
}

// A server that takes the request and never answers: the wait ends at its deadline (here one that
// has already passed) with no channel.
TEST(SdpExchange, ASilentServerGivesNoChannel) {
    // Present but without replies: Serve records the request and keeps silent. This test has no
    // fixture, so it also cleans up after itself.
    ResetServer(true, {});
    const int fd = PacketPairServer(0x001122334455ull, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(SdpAskSerialPortChannel(fd, 0), 0);
    // The caller still owns the descriptor after the exchange. Closing it is what ends Serve's
    // recv, so the join has to come after it.
    close(fd);
    sdp.thread.join();
    ASSERT_EQ(sdp.requests.size(), 1u);
    EXPECT_EQ(Text(sdp.requests[0]), "06 00 01 00 0D 35 03 19 11 01 FF FF 35 03 09 00 04 00");
    ResetServer(false, {});
}

// The link dropped mid-stream (mid-sentence): the port becomes a vanished device, which is the
// link's disconnect path.
TEST_F(RfcommPort, ADroppedLinkIsAVanishedDevice) {
    com_ = OpenCom(L"COM9:");
    ASSERT_NE(com_, INVALID_HANDLE_VALUE);
    ConfigureLikeTheLink(com_);
    ASSERT_EQ(write(radioEnd, "$GPGGA,1", 8), 8);
    // Takes the half sentence out first, so that the next wait has nothing left to report but the
    // end of the link.
    EXPECT_EQ(NextBytes(), "$GPGGA,1");
    close(radioEnd);
    radioEnd = -1;
    DWORD events = 0;
    EXPECT_FALSE(WaitCommEvent(com_, &events, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
}

TEST_F(RfcommPort, AReceiverThatDoesNotAnswerDoesNotOpen) {
    // The connector's error code has to reach the caller of the open unchanged through
    // GetLastError.
    refusal = ERROR_DEVICE_NOT_CONNECTED;
    EXPECT_EQ(OpenCom(L"COM9:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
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
    for (const Case &c : cases) {
        BT_ADDR value = 0;
        EXPECT_EQ(BluetoothParseAddress(c.text, &value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // Parsing takes either case, while the text form is upper case with two digits for each byte,
    // so 0F and 00 keep their leading zeros.
    EXPECT_EQ(BluetoothAddressText(0xAABBCCDDEE0Full), "AA:BB:CC:DD:EE:0F");
    EXPECT_EQ(BluetoothAddressText(0x001122334455ull), "00:11:22:33:44:55");
}

}  // namespace
