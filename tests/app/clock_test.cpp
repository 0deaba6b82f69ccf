// The clock timer: started by WM_APP_RMC_TIME, one second of localTime per second of the
// platform clock, and a new synchronisation restarts its phase.
#include "app/main_window.h"
#include "gps/serial_link.h"
#include "app/start_stop.h"
#include "nmea/gps_fix.h"
#include "shell/settings.h"
#include "platform/internal/backend.h"
#include "platform/internal/serial_script.h"
#include "platform/win.h"
#include "tests/app/program_fixture.h"

namespace {

class ClockTest : public ProgramTest {};

// 2007-01-19 15:30:45 as a file time (100 ns since 1601).
const uint64_t kStart = 128136942450000000ull;
const uint64_t kSecond = 10000000ull;

TEST_F(ClockTest, TicksOneSecondPerSecondAfterTheTimeMessage) {
    std::vector<uint64_t> seen;
    int runningBefore = -1, runningAfter = -1;
    LRESULT result = 0;
    RunProgram({
        [&] {
            runningBefore = clockRunning;
            SetLocalTime(LinkFix(), kStart);
            PlatformAdvanceClock(5000);  // nothing ticks before the receiver gave its time
            seen.push_back(LocalTime(LinkFix()));
            result = SendMessageW(mainWindow, WM_APP_RMC_TIME, 0, 0);
            runningAfter = clockRunning;
            seen.push_back(LocalTime(LinkFix()));
            PlatformAdvanceClock(999);
            seen.push_back(LocalTime(LinkFix()));
            PlatformAdvanceClock(1);
            seen.push_back(LocalTime(LinkFix()));
            PlatformAdvanceClock(3000);
            seen.push_back(LocalTime(LinkFix()));
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(runningBefore, 0);
    EXPECT_EQ(runningAfter, 1);
    EXPECT_EQ(seen, (std::vector<uint64_t>{kStart, kStart, kStart, kStart + kSecond, kStart + 4 * kSecond}));
}

TEST_F(ClockTest, ANewSynchronisationRestartsThePhase) {
    std::vector<uint64_t> seen;
    RunProgram({
        [&] {
            SetLocalTime(LinkFix(), kStart);
            SendMessageW(mainWindow, WM_APP_RMC_TIME, 0, 0);
            PlatformAdvanceClock(600);
            // The receiver's time again, 600 ms into the second: the next tick is a whole
            // second after this one.
            SetLocalTime(LinkFix(), kStart + 7 * kSecond);
            SendMessageW(mainWindow, WM_APP_RMC_TIME, 0, 0);
            PlatformAdvanceClock(500);
            seen.push_back(LocalTime(LinkFix()));
            PlatformAdvanceClock(500);
            seen.push_back(LocalTime(LinkFix()));
        },
    });
    EXPECT_EQ(seen, (std::vector<uint64_t>{kStart + 7 * kSecond, kStart + 8 * kSecond}));
}

TEST_F(ClockTest, TheLowWordCarriesIntoTheHighWord) {
    // Just below a 2^32 boundary of the 100 ns count.
    const uint64_t nearCarry = (uint64_t{0x01C73BE3} << 32) | 0xFFFFFFFFull;
    uint64_t after = 0;
    RunProgram({
        [&] {
            SetLocalTime(LinkFix(), nearCarry);
            SendMessageW(mainWindow, WM_APP_RMC_TIME, 0, 0);
            PlatformAdvanceClock(1000);
            after = LocalTime(LinkFix());
        },
    });
    EXPECT_EQ(after, nearCarry + kSecond);
    EXPECT_EQ(after >> 32, uint64_t{0x01C73BE4});
}

}  // namespace

namespace {

const char kRmc[] = "$GPRMC,153045.000,A,5330.0000,N,00958.0000,E,0.00,0.00,190107,,*0A\r\n";

class ClockFromReceiverTest : public ProgramTest {};

// The whole way: a receiver on COM0 sends an RMC; its date and time become localTime (the
// device's zone is UTC here) and the clock ticks on from there.
TEST_F(ClockFromReceiverTest, TheReceiversTimeTicksOn) {
    int running = -1, clockAfterSync = -1;
    uint64_t synced = 0, later = 0;
    RunProgram({
        [] {
            settings.useBluetooth = 0;
            settings.comPort = 0;
            Key('0');
        },
        [&] {
            running = LinkRunning();
            PlatformScriptPortPush(0, kRmc, sizeof kRmc - 1);
            PlatformAdvanceClock(1000);
            // The batch goes to the parser with the first read after the watchdog's tick.
            PlatformScriptPortPush(0, kRmc, sizeof kRmc - 1);
            PlatformSettle();
            clockAfterSync = clockRunning;
            synced = LocalTime(LinkFix());
            PlatformAdvanceClock(3000);
            later = LocalTime(LinkFix());
        },
    });
    EXPECT_EQ(running, 1);
    EXPECT_EQ(clockAfterSync, 1);
    EXPECT_EQ(synced, kStart);
    EXPECT_EQ(later, kStart + 3 * kSecond);
}

}  // namespace
