// "script" ports: the bytes the script runner pushes.
#include <string>

#include <gtest/gtest.h>

#include "tests/platform_devices/com_port.h"
#include "platform/internal/backend.h"
#include "platform/internal/clock.h"
#include "platform/internal/serial_script.h"

namespace {

// Feeds bytes into simulated serial ports and checks what the Win32 comm calls hand back,
// including how far the virtual clock moves meanwhile. SetUp makes COM5 and COM6 script ports,
// opens COM5 into port_ and gives it the link's settings; a test then pushes bytes and reads, or
// hangs the port up. Tests with a second thread call PlatformSettle before acting, so that the
// reader is already waiting. TearDown closes port_, so a test that closes it must store a new
// handle or INVALID_HANDLE_VALUE there.
class ScriptPort : public testing::Test {
protected:
    void SetUp() override {
        PlatformMutableProfile().ports[5] = "script";
        PlatformMutableProfile().ports[6] = "script";
        port_ = OpenCom(L"COM5:");
        ASSERT_NE(port_, INVALID_HANDLE_VALUE) << GetLastError();
        ConfigureLikeTheLink(port_);
    }
    void TearDown() override {
        // Also runs after a failed open in SetUp and after tests that gave the handle up, hence
        // the check.
        if (port_ != INVALID_HANDLE_VALUE) CloseHandle(port_);
    }
    // Passes the length along, so bytes after a NUL are not lost.
    void Push(int index, const std::string &bytes) { PlatformScriptPortPush(index, bytes.data(), bytes.size()); }
    ProfileSandbox sandbox_;
    HANDLE port_ = INVALID_HANDLE_VALUE;
};

TEST_F(ScriptPort, PushedBytesAreReadInOrderAndThenDrained) {
    EXPECT_TRUE(PlatformScriptPortsDrained());
    EXPECT_EQ(PlatformScriptPortOpenIndex(), 5);
    Push(5, "$GPRMC,1*00\r\n");
    // The length is spelled out because the constructor from a plain literal would stop at the
    // NUL: 7 + 1 + 4 + 2 = 14 bytes.
    Push(5, std::string("$GPGGA,\0x*00\r\n", 14));  // a NUL byte goes through as it is
    EXPECT_FALSE(PlatformScriptPortsDrained());
    DWORD events = 0;
    ASSERT_TRUE(WaitCommEvent(port_, &events, nullptr));
    EXPECT_EQ(events, static_cast<DWORD>(EV_RXCHAR));
    EXPECT_EQ(ReadWaiting(port_), std::string("$GPRMC,1*00\r\n$GPGGA,\0x*00\r\n", 27));
    EXPECT_TRUE(PlatformScriptPortsDrained());
}

TEST_F(ScriptPort, PushesReachOnlyTheirPortAndClosedPortsDropThem) {
    Push(6, "for COM6, which nobody opened");
    Push(4, "for COM4, which is no script port");
    EXPECT_EQ(ReadWaiting(port_), "");
    // Index -1 names no port; the bytes go to the open one, here COM5.
    Push(-1, "to whoever listens");
    EXPECT_EQ(ReadWaiting(port_), "to whoever listens");

    HANDLE six = OpenCom(L"COM6:");
    ASSERT_NE(six, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadWaiting(six), "");  // what was pushed before the open is gone
    Push(6, "now");
    EXPECT_EQ(ReadWaiting(six), "now");
    EXPECT_EQ(ReadWaiting(port_), "");
    CloseHandle(six);
}

TEST_F(ScriptPort, ReadTimesOutOnTheVirtualClockWhenNothingComes) {
    // The link's timeouts: interval MAXDWORD, 10 ms per byte + 1000 ms.
    const uint64_t before = PlatformNowMs();
    char buffer[8];
    // Starts at 99 so that the 0 below must have been written by ReadFile.
    DWORD n = 99;
    ASSERT_TRUE(ReadFile(port_, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(n, 0u);
    // 8 bytes were asked for: 8 * 10 + 1000 = 1080 ms. A timeout still counts as a successful
    // read, with n = 0.
    EXPECT_EQ(PlatformNowMs() - before, 1080u);
}

TEST_F(ScriptPort, ReadReturnsAtOnceWithWhatIsWaiting) {
    Push(5, "abc");
    const uint64_t before = PlatformNowMs();
    char buffer[8];
    DWORD n = 0;
    ASSERT_TRUE(ReadFile(port_, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(std::string(buffer, n), "abc");
    EXPECT_EQ(PlatformNowMs(), before);
}

TEST_F(ScriptPort, AHangUpIsAVanishedDevice) {
    PlatformScriptPortHangUp(5);
    DWORD mask = 0;
    EXPECT_FALSE(GetCommMask(port_, &mask));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
    // A hang-up leaves the handle open but failing; closing it and opening again brings the port
    // back.
    CloseHandle(port_);
    port_ = OpenCom(L"COM5:");
    ASSERT_NE(port_, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(GetCommMask(port_, &mask));
}

TEST_F(ScriptPort, AReceiverAwayForAWhileOpensOnlyOnceThatTimeHasPassed) {
    PlatformScriptPortHangUp(5, 3000);
    CloseHandle(port_);
    port_ = OpenCom(L"COM5:");
    EXPECT_EQ(port_, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HANDLE six = OpenCom(L"COM6:");  // another receiver is not away
    EXPECT_NE(six, INVALID_HANDLE_VALUE);
    CloseHandle(six);
    PlatformAdvanceClock(2999);
    EXPECT_EQ(OpenCom(L"COM5:"), INVALID_HANDLE_VALUE);
    // 2999 + 1 = 3000: the port opens on the very millisecond its absence ends.
    PlatformAdvanceClock(1);
    port_ = OpenCom(L"COM5:");
    ASSERT_NE(port_, INVALID_HANDLE_VALUE);
    ConfigureLikeTheLink(port_);
    Push(5, "back");
    EXPECT_EQ(ReadWaiting(port_), "back");
}

TEST_F(ScriptPort, AnOverflowingQueueIsALineError) {
    const std::string flood(70000, 'x');
    // The queue holds 65536 bytes, so 4464 of the 70000 do not fit.
    Push(5, flood);
    DWORD events = 0;
    ASSERT_TRUE(WaitCommEvent(port_, &events, nullptr));
    EXPECT_EQ(events, static_cast<DWORD>(EV_RXCHAR | EV_ERR));
    DWORD errors = 0;
    COMSTAT stat{};
    ASSERT_TRUE(ClearCommError(port_, &errors, &stat));
    EXPECT_EQ(errors, static_cast<DWORD>(CE_RXOVER));
    EXPECT_EQ(stat.cbInQue, 65536u);
    ASSERT_TRUE(ClearCommError(port_, &errors, &stat));
    EXPECT_EQ(errors, 0u);  // reported once
    // Nothing was read or pushed since, so the waiting bytes alone raise EV_RXCHAR again; EV_ERR
    // went with the cleared error.
    ASSERT_TRUE(WaitCommEvent(port_, &events, nullptr));
    EXPECT_EQ(events, static_cast<DWORD>(EV_RXCHAR));
}

TEST_F(ScriptPort, AReaderLoopingOnAVanishedPortDoesNotSpin) {
    PlatformScriptPortHangUp(5);
    const uint64_t start = PlatformNowMs();
    DWORD events = 0;
    EXPECT_FALSE(WaitCommEvent(port_, &events, nullptr));  // told at once
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
    EXPECT_EQ(PlatformNowMs(), start);
    EXPECT_FALSE(WaitCommEvent(port_, &events, nullptr));  // then once a second
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
    EXPECT_EQ(PlatformNowMs(), start + 1000);
}

// Thread body whose exit code carries the result: the event mask, or 0xDEAD when the wait fails.
DWORD ReadOneEvent(void *param) {
    HANDLE port = *static_cast<HANDLE *>(param);
    DWORD events = 0;
    if (!WaitCommEvent(port, &events, nullptr)) return 0xDEAD;
    return events;
}

TEST_F(ScriptPort, APushWakesTheWaitingReaderBeforeTheProgramCountsAsSettled) {
    HANDLE thread = CreateThread(nullptr, 0, ReadOneEvent, &port_, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(PlatformSettle());
    Push(5, "$GPRMC*00\r\n");
    // Settling covers the woken reader as well, so the thread has ended and its exit code can be
    // read without waiting for it.
    ASSERT_TRUE(PlatformSettle());
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(EV_RXCHAR));
    CloseHandle(thread);
}

TEST_F(ScriptPort, ClosingThePortReleasesAWaitingReader) {
    HANDLE thread = CreateThread(nullptr, 0, ReadOneEvent, &port_, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(PlatformSettle());
    HANDLE port = port_;
    // The thread copied the handle before it began to wait, so port_ can be cleared; otherwise
    // TearDown would close the handle a second time.
    port_ = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(CloseHandle(port));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 0xDEADu);
    CloseHandle(thread);
}

}  // namespace

namespace {

DWORD ReadTen(void *param) {
    HANDLE port = *static_cast<HANDLE *>(param);
    char buffer[10];
    DWORD n = 0;
    if (ReadFile(port, buffer, sizeof buffer, &n, nullptr)) return n;
    // Tells a closed handle apart from other failures, as the exit code is all that the test gets
    // to see.
    return GetLastError() == ERROR_INVALID_HANDLE ? 0xC105ED : 0xDEAD;
}

TEST_F(ScriptPort, ClosingThePortEndsAReadInProgress) {
    COMMTIMEOUTS forever{0, 0, 0, 0, 0};  // wait for the whole count, however long
    ASSERT_TRUE(SetCommTimeouts(port_, &forever));
    HANDLE thread = CreateThread(nullptr, 0, ReadTen, &port_, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(PlatformSettle());
    Push(5, "12345");  // half of it: the read goes on waiting
    ASSERT_TRUE(PlatformSettle());
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    HANDLE port = port_;
    port_ = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(CloseHandle(port));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    // The five bytes already pushed do not turn the read into a short success; it fails with
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(code, 0xC105EDu);
    CloseHandle(thread);
}

}  // namespace
