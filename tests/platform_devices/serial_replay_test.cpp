// The built-in receiver: an NMEA log played one burst a second on the platform clock.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform_devices/com_port.h"
#include "platform/internal/backend.h"
#include "platform/clock.h"
#include "platform/internal/clock.h"
#include "platform/internal/serial_replay.h"

namespace {

// Checks the replay receiver in two stages. The first gives log texts to the splitter alone and
// compares the bursts. The second opens whole ports: ReplayPort writes a log into the sandbox,
// maps it to COM0: with the replay: prefix and opens it, and the tests move the virtual clock by
// hand to release bursts. Bytes are read by the test itself or by a thread that fills a Reader
// under its mutex; that thread must be settled in its wait before the clock moves.
struct BurstCase {
    const char *name;
    std::string log;
    std::vector<std::string> bursts;
};

class BurstSplit : public testing::TestWithParam<BurstCase> {};

TEST_P(BurstSplit, FollowsTheSentenceThatStartsEachSecond) {
    const BurstCase &c = GetParam();
    EXPECT_EQ(PlatformSplitNmeaBursts(c.log), c.bursts) << c.name;
}

// The readable names contain spaces, which test names may not, so the generator numbers the cases
// and the name appears in the failure text instead.
INSTANTIATE_TEST_SUITE_P(
    Logs, BurstSplit,
    testing::Values(
        BurstCase{"rmc starts a burst",
                  "$GPRMC,1*00\r\n$GPGGA,1*00\r\n$GPGSA,1*00\r\n$GPRMC,2*00\r\n$GPGGA,2*00\r\n",
                  {"$GPRMC,1*00\r\n$GPGGA,1*00\r\n$GPGSA,1*00\r\n", "$GPRMC,2*00\r\n$GPGGA,2*00\r\n"}},
        BurstCase{"sentences before the first rmc are a burst of their own",
                  "$GPGSV,3*00\r\n$GPRMC,1*00\r\n$GPGGA,1*00\r\n",
                  {"$GPGSV,3*00\r\n", "$GPRMC,1*00\r\n$GPGGA,1*00\r\n"}},
        BurstCase{"header, comments and blank lines are dropped, LF becomes CR LF",
                  "# captured on the A9 near Munich\n\n$GPRMC,1*00\n  \n$GPGGA,1*00\n",
                  {"$GPRMC,1*00\r\n$GPGGA,1*00\r\n"}},
        BurstCase{"without rmc, gga starts a burst",
                  "$GPGGA,1*00\r\n$GPGSA,1*00\r\n$GPGGA,2*00\r\n",
                  {"$GPGGA,1*00\r\n$GPGSA,1*00\r\n", "$GPGGA,2*00\r\n"}},
        BurstCase{"without rmc and gga, a sentence a second",
                  "$GPGSA,1*00\r\n$GPGSV,1*00\r\n", {"$GPGSA,1*00\r\n", "$GPGSV,1*00\r\n"}},
        BurstCase{"a line cut off at the end is dropped", "$GPRMC,1*00\r\n$GPRMC,2*0",
                  {"$GPRMC,1*00\r\n"}},
        BurstCase{"other talkers count too", "$GNRMC,1*00\r\n$GNGGA,1*00\r\n$GNRMC,2*00\r\n",
                  {"$GNRMC,1*00\r\n$GNGGA,1*00\r\n", "$GNRMC,2*00\r\n"}},
        BurstCase{"empty log", "", {}}),
    [](const testing::TestParamInfo<BurstCase> &info) { return "Case" + std::to_string(info.index); });

const char kLog[] =
    "# three seconds of a drive\r\n"
    "$GPRMC,100000,A*00\r\n$GPGGA,100000*00\r\n"
    "$GPRMC,100001,A*00\r\n$GPGGA,100001*00\r\n$GPGSA,A,3*00\r\n"
    "$GPRMC,100002,V*00\r\n";
// The expected bursts are written out by hand, not taken from the splitter, so a wrong split
// cannot confirm itself.
const std::string kBurst0 = "$GPRMC,100000,A*00\r\n$GPGGA,100000*00\r\n";
const std::string kBurst1 = "$GPRMC,100001,A*00\r\n$GPGGA,100001*00\r\n$GPGSA,A,3*00\r\n";
const std::string kBurst2 = "$GPRMC,100002,V*00\r\n";

class ReplayPort : public testing::Test {
protected:
    void SetUp() override {
        PlatformMutableProfile().ports[0] = "replay:" + sandbox_.Write("drive.nmea", kLog);
        port_ = OpenCom(L"COM0:");
        ASSERT_NE(port_, INVALID_HANDLE_VALUE) << GetLastError();
        ConfigureLikeTheLink(port_);
    }
    void TearDown() override {
        if (port_ != INVALID_HANDLE_VALUE) CloseHandle(port_);
    }
    ProfileSandbox sandbox_;
    HANDLE port_ = INVALID_HANDLE_VALUE;
};

TEST_F(ReplayPort, OneBurstPerVirtualSecondLoopingAtTheEnd) {
    ASSERT_TRUE(PlatformClockIsVirtual());
    EXPECT_EQ(ReadWaiting(port_), "");  // nothing until the clock moves
    // The log has three bursts, so seconds four and five bring the first two again.
    const std::string expected[] = {kBurst0, kBurst1, kBurst2, kBurst0, kBurst1};
    for (const std::string &burst : expected) {
        // Stopping 1 ms short shows that a burst is not early; the next step shows that it is not
        // late.
        ASSERT_TRUE(PlatformAdvanceClock(999));
        EXPECT_EQ(ReadWaiting(port_), "");
        ASSERT_TRUE(PlatformAdvanceClock(1));
        EXPECT_EQ(ReadWaiting(port_), burst);
    }
}

TEST_F(ReplayPort, BurstsThatWereNotReadPileUp) {
    ASSERT_TRUE(PlatformAdvanceClock(2000));
    COMSTAT stat{};
    ASSERT_TRUE(ClearCommError(port_, nullptr, &stat));
    // 38 bytes of the first burst and 53 of the second make 91. ClearCommError only counts them,
    // so the read below still gets everything.
    EXPECT_EQ(stat.cbInQue, kBurst0.size() + kBurst1.size());
    EXPECT_EQ(ReadWaiting(port_), kBurst0 + kBurst1);
}

// A reader thread as the serial link runs it: wait, read what is waiting, wait again.
struct Reader {
    HANDLE port;
    // Guards got and wakeups. port needs no lock, as it is set before the thread starts and not
    // changed afterwards.
    std::mutex mutex;
    std::string got;
    int wakeups = 0;
};

DWORD ReaderThread(void *param) {
    auto *r = static_cast<Reader *>(param);
    for (;;) {
        DWORD events = 0;
        if (!WaitCommEvent(r->port, &events, nullptr)) return 1;
        if (events == 0) return 0;  // mask cleared: stop
        // Read before taking the lock, so the test is not held up by a read in progress.
        std::string bytes = ReadWaiting(r->port);
        std::lock_guard<std::mutex> lock(r->mutex);
        r->got += bytes;
        ++r->wakeups;
    }
}

TEST_F(ReplayPort, AWaitingReaderGetsEachBurstWhenTheClockReachesIt) {
    Reader reader;
    reader.port = port_;
    HANDLE thread = CreateThread(nullptr, 0, ReaderThread, &reader, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The thread must be waiting before the clock moves, or the count of wakeups would depend on
    // how soon it started.
    ASSERT_TRUE(PlatformSettle());
    {
        std::lock_guard<std::mutex> lock(reader.mutex);
        EXPECT_EQ(reader.got, "");
    }
    ASSERT_TRUE(PlatformAdvanceClock(1000));
    {
        std::lock_guard<std::mutex> lock(reader.mutex);
        EXPECT_EQ(reader.got, kBurst0);
        EXPECT_EQ(reader.wakeups, 1);
    }
    ASSERT_TRUE(PlatformAdvanceClock(2000));
    {
        std::lock_guard<std::mutex> lock(reader.mutex);
        EXPECT_EQ(reader.got, kBurst0 + kBurst1 + kBurst2);
        // One wakeup from before plus two for this step of 2000 ms. A clock that jumped straight
        // to the end would deliver both bursts at once and give 2.
        EXPECT_EQ(reader.wakeups, 3);  // the clock stepped through each second
    }
    ASSERT_TRUE(SetCommMask(port_, 0));
    // The thread holds a pointer to reader, a local variable, so it must have ended before the
    // test returns.
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
}

TEST(ReplayOpen, AMissingLogDoesNotOpen) {
    ProfileSandbox sandbox;
    // The log is never written, and the open itself has to notice that, not the first read.
    PlatformMutableProfile().ports[1] = "replay:" + sandbox.File("nowhere.nmea");
    EXPECT_EQ(OpenCom(L"COM1:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
