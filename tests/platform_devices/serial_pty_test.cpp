// A real tty: a pty pair stands in for a receiver on a serial cable. The test writes NMEA into the
// master; the port under test is the slave, opened as "COM3:".
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/platform_devices/com_port.h"
#include "platform/internal/backend.h"
#include "termios_probe.h"

namespace {

// Runs the COM port calls against a real kernel tty. The fixture makes a pty pair, puts the
// slave's path into the profile as port 3 and keeps the master; a test then opens COM3:, feeds or
// closes the master, and checks what the port calls report. Line settings are checked through a
// second descriptor on the slave. The profile entry must be in place before OpenCom, and the tests
// that wait or read call ConfigureLikeTheLink first.
const char kSentences[] =
    "$GPRMC,153045.00,A,4807.0380,N,01131.0000,E,12.5,54.7,190107,,,A*54\r\n"
    "$GPGGA,153045.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*62\r\n";

class PtyPort : public testing::Test {
protected:
    void SetUp() override {
        // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        // The slave cannot be opened while the pair is locked, so this has to come before OpenCom.
        ASSERT_EQ(unlockpt(master_), 0);
        // ptsname returns a static buffer that a later call may overwrite, so the path is kept as
        // a std::string.
        slavePath_ = ptsname(master_);
        PlatformMutableProfile().ports[3] = slavePath_;
    }
    void TearDown() override {
        // A test that closes the port itself sets port_ back to INVALID_HANDLE_VALUE, so the
        // handle is not closed twice.
        if (port_ != INVALID_HANDLE_VALUE) CloseHandle(port_);
        CloseMaster();
    }
    // Resetting to -1 makes a second call do nothing. TearDown relies on this after a test has
    // closed the master itself.
    void CloseMaster() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }
    // The handle goes into port_ instead of being returned, because ASSERT macros need a void
    // function and TearDown has to find the handle.
    void Open() {
        port_ = OpenCom(L"COM3:");
        ASSERT_NE(port_, INVALID_HANDLE_VALUE) << GetLastError();
    }
    void WriteMaster(const std::string &bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Waits for events and reads until `count` bytes came (or the port fails).
    std::string ReceiveAtLeast(size_t count) {
        // A tty may deliver the bytes in several pieces, so one event is not enough. The wait has
        // no time limit here: count must not exceed what the master was given.
        std::string got;
        while (got.size() < count) {
            DWORD events = 0;
            if (!WaitCommEvent(port_, &events, nullptr)) break;
            // An event without EV_RXCHAR brings no bytes, and the loop waits again. A failed wait
            // ends it, and the caller then compares the part that came.
            if (events & EV_RXCHAR) got += ReadWaiting(port_);
        }
        return got;
    }
    ProbedLine SlaveLine() {
        ProbedLine line;
        // Line settings belong to the tty, not to a descriptor, so this second open sees what the
        // port has set. O_NONBLOCK keeps the open from waiting for a carrier.
        int fd = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(ProbeLine(fd, &line));
        close(fd);
        return line;
    }

    ProfileSandbox sandbox_;
    int master_ = -1;
    std::string slavePath_;
    HANDLE port_ = INVALID_HANDLE_VALUE;
};

struct LineCase {
    DWORD baud;
    BYTE byteSize;
    BYTE parity;
    BYTE stopBits;
};

// PtyPort is already a testing::Test, so only WithParamInterface is added; TestWithParam would
// bring in a second Test base.
class PtyLineSettings : public PtyPort, public testing::WithParamInterface<LineCase> {};

TEST_P(PtyLineSettings, ReachTheTtyAndReadBack) {
    const LineCase c = GetParam();
    Open();
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Starting from the current state sends the fields this test does not touch back as they were
    // read.
    ASSERT_TRUE(GetCommState(port_, &dcb));
    dcb.BaudRate = c.baud;
    dcb.ByteSize = c.byteSize;
    dcb.Parity = c.parity;
    dcb.StopBits = c.stopBits;
    dcb.fOutxCtsFlow = 1;  // kept and read back, not applied
    dcb.EvtChar = '\n';
    ASSERT_TRUE(SetCommState(port_, &dcb)) << GetLastError();

    // The kernel is asked before GetCommState, because a port that merely remembered the DCB would
    // pass the read-back below.
    ProbedLine line = SlaveLine();
    EXPECT_EQ(line.outSpeed, c.baud);
    EXPECT_EQ(line.inSpeed, c.baud);
    EXPECT_EQ(line.byteSize, c.byteSize);
    EXPECT_EQ(line.parityOn, c.parity != NOPARITY);
    if (c.parity == ODDPARITY) {
        EXPECT_TRUE(line.parityOdd);
    } else if (c.parity == EVENPARITY) {
        EXPECT_FALSE(line.parityOdd);
    }
    EXPECT_EQ(line.twoStopBits, c.stopBits == TWOSTOPBITS);
    EXPECT_TRUE(line.raw);

    DCB back{};
    ASSERT_TRUE(GetCommState(port_, &back));
    EXPECT_EQ(back.BaudRate, c.baud);
    EXPECT_EQ(back.ByteSize, c.byteSize);
    EXPECT_EQ(back.Parity, c.parity);
    EXPECT_EQ(back.StopBits, c.stopBits);
    EXPECT_EQ(back.fOutxCtsFlow, 1u);
    EXPECT_EQ(back.EvtChar, '\n');
}

// Linux has no B constant for 14400, so that row covers a rate that must be set as a plain number.
INSTANTIATE_TEST_SUITE_P(Rates, PtyLineSettings,
                         testing::Values(LineCase{4800, 8, NOPARITY, ONESTOPBIT},
                                         LineCase{9600, 8, NOPARITY, ONESTOPBIT},
                                         LineCase{14400, 8, NOPARITY, ONESTOPBIT},
                                         LineCase{19200, 8, NOPARITY, ONESTOPBIT},
                                         LineCase{38400, 8, NOPARITY, ONESTOPBIT},
                                         LineCase{57600, 8, NOPARITY, ONESTOPBIT}));

// A pty has no wire: the kernel may keep it at 8N1 whatever is asked. The rate is applied, and
// the settings read back are the ones the tty really has.
TEST_F(PtyPort, OtherFramingReadsBackAsTheTtyHasIt) {
    Open();
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port_, &dcb));
    dcb.BaudRate = 14400;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = TWOSTOPBITS;
    ASSERT_TRUE(SetCommState(port_, &dcb)) << GetLastError();
    ProbedLine line = SlaveLine();
    EXPECT_EQ(line.outSpeed, 14400u);
    DCB back{};
    ASSERT_TRUE(GetCommState(port_, &back));
    EXPECT_EQ(back.BaudRate, 14400u);
    // The expected values come from the probe, not from the request. If the tty stays at 8 bits
    // without parity, back must say 8 and NOPARITY although 7 and EVENPARITY were asked for.
    EXPECT_EQ(back.ByteSize, line.byteSize);
    EXPECT_EQ(back.Parity, line.parityOn ? (line.parityOdd ? ODDPARITY : EVENPARITY) : NOPARITY);
    EXPECT_EQ(back.StopBits, line.twoStopBits ? TWOSTOPBITS : ONESTOPBIT);
}

TEST_F(PtyPort, RefusesImpossibleLineSettings) {
    Open();
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port_, &dcb));
    // Each attempt starts from a copy of the valid state, so just one field is wrong at a time.
    DCB bad = dcb;
    bad.ByteSize = 9;
    EXPECT_FALSE(SetCommState(port_, &bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    bad = dcb;
    bad.Parity = 7;
    EXPECT_FALSE(SetCommState(port_, &bad));
    bad = dcb;
    // On a tty a speed of zero means hang up, so it cannot pass as a rate.
    bad.BaudRate = 0;
    EXPECT_FALSE(SetCommState(port_, &bad));
}

TEST_F(PtyPort, SentencesWrittenToTheMasterAreReadThroughTheComPort) {
    Open();
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port_, &dcb));
    dcb.BaudRate = 38400;
    ASSERT_TRUE(SetCommState(port_, &dcb));
    ConfigureLikeTheLink(port_);

    WriteMaster(kSentences);
    // The minus one leaves out the terminating NUL, which is not sent.
    std::string got = ReceiveAtLeast(sizeof kSentences - 1);
    EXPECT_EQ(got, kSentences);  // raw mode: CR LF untouched, nothing echoed or dropped

    // And the other way: what the program writes reaches the master.
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(port_, "$PSRF,1*00\r\n", 12, &written, nullptr));
    EXPECT_EQ(written, 12u);
    char back[32] = {};
    ssize_t n = read(master_, back, sizeof back);
    // n is checked first because a failed read gives -1, which would become a huge length. Output
    // processing would show here as an extra CR before the LF.
    EXPECT_EQ(std::string(back, n > 0 ? static_cast<size_t>(n) : 0), "$PSRF,1*00\r\n");
}

TEST_F(PtyPort, PurgeDropsWhatIsWaiting) {
    Open();
    ConfigureLikeTheLink(port_);
    WriteMaster("$GPGSA,A,3*00\r\n");
    DWORD events = 0;
    // Waiting first makes sure that bytes have reached the port; otherwise the purge could run on
    // an empty queue and prove nothing.
    ASSERT_TRUE(WaitCommEvent(port_, &events, nullptr));
    ASSERT_TRUE(PurgeComm(port_, PURGE_RXCLEAR));
    COMSTAT stat{};
    ASSERT_TRUE(ClearCommError(port_, nullptr, &stat));
    EXPECT_EQ(stat.cbInQue, 0u);
    WriteMaster(kSentences);
    // Any remainder of the purged sentence would stand in front of the new text and break the
    // comparison.
    EXPECT_EQ(ReceiveAtLeast(sizeof kSentences - 1), kSentences);
}

TEST_F(PtyPort, ClosingTheMasterIsAVanishedDevice) {
    Open();
    ConfigureLikeTheLink(port_);
    DWORD mask = 0;
    ASSERT_TRUE(GetCommMask(port_, &mask));
    EXPECT_EQ(mask, static_cast<DWORD>(EV_RXCHAR | EV_ERR));

    CloseMaster();
    EXPECT_FALSE(GetCommMask(port_, &mask));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
    char buffer[16];
    // The odd starting value shows that the failing ReadFile itself sets the count to zero.
    DWORD n = 99;
    EXPECT_FALSE(ReadFile(port_, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
    EXPECT_EQ(n, 0u);
    DWORD events = 0;
    EXPECT_FALSE(WaitCommEvent(port_, &events, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
    // Stopping a reader still works on a vanished port, and so does closing it.
    EXPECT_TRUE(SetCommMask(port_, 0));
    EXPECT_TRUE(CloseHandle(port_));
    port_ = INVALID_HANDLE_VALUE;
}

// Thread body that hands its result back as the exit code: the event mask on success, 0xDEAD when
// the wait fails. A cleared mask gives 0, so the two ways of being released stay apart.
DWORD WaitOnce(void *param) {
    auto *port = static_cast<HANDLE *>(param);
    DWORD events = 0xFFFF;
    BOOL ok = WaitCommEvent(*port, &events, nullptr);
    return ok ? events : 0xDEAD;
}

TEST_F(PtyPort, ClearingTheMaskFreesAWaitingReaderAtOnce) {
    Open();
    ConfigureLikeTheLink(port_);
    HANDLE reader = CreateThread(nullptr, 0, WaitOnce, &port_, 0, nullptr);
    ASSERT_NE(reader, nullptr);
    // Settled: the reader sits in WaitCommEvent with nothing to read.
    ASSERT_TRUE(PlatformSettle());
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(reader, &code));
    // Without this check a reader that had returned before the mask was cleared would pass as
    // well.
    EXPECT_EQ(code, STILL_ACTIVE);

    ASSERT_TRUE(SetCommMask(port_, 0));
    EXPECT_EQ(WaitForSingleObject(reader, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(reader, &code));
    EXPECT_EQ(code, 0u);  // released with no event
    CloseHandle(reader);
}

TEST_F(PtyPort, AWaitingReaderLearnsOfAVanishedDevice) {
    Open();
    ConfigureLikeTheLink(port_);
    HANDLE reader = CreateThread(nullptr, 0, WaitOnce, &port_, 0, nullptr);
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(PlatformSettle());
    CloseMaster();
    EXPECT_EQ(WaitForSingleObject(reader, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(reader, &code));
    // Unlike a cleared mask, a lost device must make the wait fail, not succeed with no event.
    EXPECT_EQ(code, 0xDEADu);
    CloseHandle(reader);
}

TEST_F(PtyPort, APortIsOpenedByOneHandleAtATime) {
    Open();
    HANDLE second = OpenCom(L"COM3:");
    EXPECT_EQ(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(CloseHandle(port_));
    // The new handle goes into port_ so that TearDown closes it.
    port_ = OpenCom(L"COM3:");
    EXPECT_NE(port_, INVALID_HANDLE_VALUE);
}

TEST(SerialOpen, UnmappedOrMissingPortsDoNotOpen) {
    ProfileSandbox sandbox;
    PlatformMutableProfile().ports[2] = "/dev/does-not-exist-satrova";
    PlatformMutableProfile().ports[4] = sandbox.Write("plain.txt", "not a tty");
    // Three different causes give the same error: COM1: is given no path here, COM2: points to a
    // missing device, and COM4: to a regular file.
    for (const wchar_t *name : {L"COM1:", L"COM2:", L"COM4:"}) {
        HANDLE h = OpenCom(name);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << static_cast<const void *>(name);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
}

TEST(SerialOpen, CommCallsOnAClosedOrForeignHandleFail) {
    ProfileSandbox sandbox;
    // A script port opens without any tty, which is enough to get a handle that was once valid.
    PlatformMutableProfile().ports[5] = "script";
    HANDLE port = OpenCom(L"COM5:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(port));
    DWORD mask = 0;
    EXPECT_FALSE(GetCommMask(port, &mask));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetCommMask(nullptr, EV_RXCHAR));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
