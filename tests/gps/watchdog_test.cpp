// The watchdog: a silent receiver, a vanished one, one that keeps sending, and stops while the
// reader is busy.
#include <string>

#include "gps/serial_link.h"
#include "app/start_stop.h"
#include "link_fixture.h"
#include "platform/internal/serial_script.h"

namespace {

const std::string kTimeoutBox =
    "error|ok|Satrova|Receive GPS Data Timeout!\n\nThe GPS may experience problems and need to restart.\n\n"
    "Note: if the program stops responding, please switch off the GPS, and the program will return to normal.";
const std::string kDisconnectBox =
    "error|ok|Satrova|GPS Disconnected!\n\nPlease check the GPS state and make sure it is within range.";

class Watchdog : public LinkTest {};

TEST_F(Watchdog, ThirtySilentSecondsStopTheGpsWithTheTimeoutMessage) {
    Start();
    Advance(29000);
    EXPECT_EQ(serialLink.running, 1);
    EXPECT_EQ(IdleSeconds(), 29);
    EXPECT_TRUE(Boxes().empty());
    Advance(1000);
    EXPECT_EQ(serialLink.running, 0);
    EXPECT_EQ(serialLink.stopReason, STOP_REASON_TIMEOUT);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kTimeoutBox});
    ASSERT_FALSE(MenuItems().empty());
    EXPECT_EQ(MenuItems()[0], L"Start GPS\t[0]");
    EXPECT_EQ(serialLink.portHandle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(serialLink.readerThread, nullptr);

    // A further stop returns the reason at once: no sleeping, no message.
    const DWORD before = GetTickCount();
    EXPECT_EQ(StopLink(&serialLink), STOP_REASON_TIMEOUT);
    EXPECT_EQ(GetTickCount(), before);
    EXPECT_EQ(Boxes().size(), 1u);
    // And nothing ticks any more.
    Advance(5000);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(Watchdog, AReceiverThatKeepsSendingIsNeverStopped) {
    Start();
    for (int second = 0; second < 40; second++) {
        Push(Burst(second));
        Advance(1000);
        ASSERT_EQ(IdleSeconds(), 1) << second;
    }
    EXPECT_EQ(serialLink.running, 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(gWindowLog.fixUpdates, 39);
}

TEST_F(Watchdog, AVanishedDeviceStopsTheGpsWithTheDisconnectMessage) {
    Start();
    Push(Burst(0));
    Advance(1000);
    Push(Burst(1));
    PlatformScriptPortHangUp(5);
    Advance(1000);
    EXPECT_EQ(serialLink.running, 0);
    EXPECT_EQ(serialLink.stopReason, STOP_REASON_DISCONNECTED);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kDisconnectBox});
    EXPECT_EQ(MenuItems()[0], L"Start GPS\t[0]");
    // Stop GPS cleared the record the views show.
    EXPECT_EQ(DisplayFix().utcTime[0], 0);
    EXPECT_EQ(serialLink.validFix, 0);
    // The port can be started again and works.
    Start();
    EXPECT_EQ(serialLink.running, 1);
    EXPECT_EQ(serialLink.stopReason, STOP_REASON_NONE);
    Push(Burst(2));
    Advance(1000);
    Push(Burst(3));
    EXPECT_EQ(BurstSecond(DisplayFix()), 3);
}

TEST_F(Watchdog, AStopWhileTheReaderWaitsInItsSendEndsTheReaderAndShowsNothingMore) {
    Start();
    Advance(1000);
    // The reader reads, parses and sends its batch to this thread, which is busy stopping.
    const std::string burst = Burst(1);
    PlatformScriptPortPush(5, burst.data(), burst.size());
    const DWORD before = GetTickCount();
    StopGps(window_);
    EXPECT_LT(GetTickCount() - before, 1000u);  // not the join's full timeout
    EXPECT_EQ(serialLink.readerThread, nullptr);
    EXPECT_EQ(serialLink.running, 0);
    EXPECT_EQ(gWindowLog.fixUpdates, 0);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(gWindowLog.fixUpdates, 0);
}

TEST_F(Watchdog, AReaderThatDoesNotEndInTimeIsKeptAndJoinedBeforeTheNextStart) {
    Start();
    Advance(1000);
    // The reader takes the bytes and then waits for the link lock, which this thread holds.
    EnterCriticalSection(&serialLink.lock);
    const std::string burst = Burst(1);
    PlatformScriptPortPush(5, burst.data(), burst.size());
    ASSERT_TRUE(PlatformSettle());
    const int stopReason = StopLink(&serialLink);
    EXPECT_EQ(stopReason, STOP_REASON_NONE);
    EXPECT_EQ(serialLink.running, 0);
    const bool kept = serialLink.readerThread != nullptr;  // not ended: kept, not forgotten
    DWORD code = 0;
    if (kept) GetExitCodeThread(serialLink.readerThread, &code);
    const bool portOpen = serialLink.portHandle != INVALID_HANDLE_VALUE;
    LeaveCriticalSection(&serialLink.lock);
    EXPECT_TRUE(kept);
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(portOpen);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(gWindowLog.fixUpdates, 0);

    // The next start joins it before the port is opened again, and the new reader works.
    Start();
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(serialLink.running, 1);
    Advance(1000);
    Push(Burst(2));
    ASSERT_EQ(gWindowLog.fixUpdates, 1);
    EXPECT_EQ(BurstSecond(DisplayFix()), 2);
}

TEST_F(Watchdog, EveryTenthTickAsksForATimeSynchronisation) {
    Start();
    Push(Burst(0));
    Advance(1000);
    Push(Burst(1));  // the pending synchronisation at start is used
    EXPECT_EQ(RmcSyncPending(&serialLink.parseFix), 0);
    Advance(8000);
    EXPECT_EQ(RmcSyncPending(&serialLink.parseFix), 0);
    Advance(1000);
    EXPECT_EQ(RmcSyncPending(&serialLink.parseFix), 1);
}

}  // namespace
