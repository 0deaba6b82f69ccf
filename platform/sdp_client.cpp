/*
 * Asks a remote Bluetooth device's SDP server which RFCOMM channel its serial port service uses.
 * One lookup opens a connection, through the installed connector if there is one, then alternates
 * requests and replies on it, joins the pieces of the answer and has the joined lists searched.
 * Connecting and asking share one time budget, and a failure at either stage ends in the fallback
 * channel instead of an error.
 */
#include "platform/internal/sdp_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/internal/sdp_query.h"

namespace {

// The kernel's L2CAP socket address (AF_BLUETOOTH, BTPROTO_L2CAP): PSM and bdaddr low byte first.
constexpr int kAfBluetooth = 31;
constexpr int kBtprotoL2cap = 0;
constexpr uint16_t kSdpPsm = 1;
struct L2capAddress {
    sa_family_t family;
    uint8_t psm[2];
    uint8_t bdaddr[6];
    uint8_t cid[2];
    uint8_t bdaddrType;  // 0: BR/EDR
    uint8_t pad;
};

constexpr int kFallbackChannel = 1;
// A server that keeps handing back continuation states never ends the answer on its own.
constexpr int kMaxRounds = 16;
constexpr size_t kMaxListBytes = 16 * 1024;
// L2CAP packets are at most 64 KiB, so a reply never arrives cut short.
constexpr size_t kMaxPacket = 65536;

long long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Waits until fd is ready for `events` or the deadline passes.
bool WaitReady(int fd, short events, long long deadline) {
    // The time left is worked out again on each pass, so repeated signals cannot stretch the wait.
    // With the deadline already past, poll still looks once without waiting.
    for (;;) {
        const long long left = deadline - NowMs();
        pollfd p{fd, events, 0};
        const int r = poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (r < 0 && errno == EINTR) continue;
        return r == 1 && (p.revents & events) != 0;
    }
}

int ConnectSdpServer(BT_ADDR address, int timeoutMs) {
    const long long deadline = NowMs() + timeoutMs;
    const int fd = socket(kAfBluetooth, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, kBtprotoL2cap);
    if (fd < 0) return -1;
    L2capAddress to{};
    to.family = kAfBluetooth;
    to.psm[0] = static_cast<uint8_t>(kSdpPsm);
    to.psm[1] = static_cast<uint8_t>(kSdpPsm >> 8);
    // Lowest byte first: 0x001122334455 is stored as 55 44 33 22 11 00.
    for (int i = 0; i < 6; ++i) to.bdaddr[i] = static_cast<uint8_t>(address >> (8 * i));
    int r = connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to);
    // A non-blocking connect becomes writable when it ends either way, so SO_ERROR has to tell
    // success from failure. On a timeout r stays nonzero and the socket is closed below.
    if (r != 0 && errno == EINPROGRESS && WaitReady(fd, POLLOUT, deadline)) {
        int soError = 0;
        socklen_t len = sizeof soError;
        r = getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0 ? 0 : -1;
    }
    if (r != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::atomic<SdpConnector> connector{nullptr};

}  // namespace

void PlatformSetSdpConnector(SdpConnector c) { connector = c; }

int SdpAskSerialPortChannel(int fd, int timeoutMs) {
    const long long deadline = NowMs() + timeoutMs;
    std::vector<uint8_t> lists, packet(kMaxPacket);
    SdpContinuation continuation{};
    uint16_t transaction = 0;
    // Each request takes a new transaction number, and a reply carrying another one ends the
    // exchange.
    for (int round = 0; round < kMaxRounds; ++round) {
        uint8_t request[5 + 13 + kSdpMaxContinuation];
        const size_t n = SdpEncodeSerialPortRequest(++transaction, continuation, request, sizeof request);
        if (n == 0 || send(fd, request, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) return 0;
        if (!WaitReady(fd, POLLIN, deadline)) return 0;
        const ssize_t got = recv(fd, packet.data(), packet.size(), 0);
        if (got <= 0) return 0;
        SdpReplyPart part;
        if (SdpParseReply(packet.data(), static_cast<size_t>(got), transaction, &part) != SDP_REPLY_OK) return 0;
        // lists never grows past the limit, so the subtraction cannot wrap.
        if (part.listsLength > kMaxListBytes - lists.size()) return 0;
        lists.insert(lists.end(), part.lists, part.lists + part.listsLength);
        // An element may be split between two replies, so the lists are searched only once no
        // continuation is left.
        if (part.continuation.length == 0) return lists.empty() ? 0 : SdpRfcommChannel(lists.data(), lists.size());
        continuation = part.continuation;
    }
    return 0;
}

int PlatformSerialPortChannel(BT_ADDR address) {
    const long long start = NowMs();
    SdpConnector c = connector.load();
    const int fd = c ? c(address, kSdpBudgetMs) : ConnectSdpServer(address, kSdpBudgetMs);
    if (fd < 0) return kFallbackChannel;
    // Time spent connecting comes off the time for asking.
    const long long left = kSdpBudgetMs - (NowMs() - start);
    const int channel = SdpAskSerialPortChannel(fd, left > 0 ? static_cast<int>(left) : 0);
    close(fd);
    return channel != 0 ? channel : kFallbackChannel;
}
