// Threads, waits, sleeps and locks on the virtual clock.
#include <atomic>

#include "core_fixture.h"
#include "platform/internal/clock.h"
#include "platform/internal/settle.h"

namespace {

// Runs small background functions through CreateThread while the test's own thread plays the UI
// thread, and compares exit codes, counters and elapsed ticks. Virtual time moves only when a
// wait, a sleep or PlatformAdvanceClock lets it, so the expected times are exact and not minimums.
// SettleWaitIdle lets a new thread run up to the point where it blocks, which has to happen before
// a test looks at the shared counters. The counters and the lock are globals because the thread
// functions reach them without a parameter; each test that uses them sets them up again.
class ThreadTest : public CoreTest {};

DWORD WaitForEvent(void *event) {
    WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
    // An exit code of its own, which the test can tell from STILL_ACTIVE and from 0.
    return 5;
}

TEST_F(ThreadTest, WaitTimesOutAfterItsVirtualMillisecondsThenSeesTheEnd) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, WaitForEvent, event, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    DWORD before = GetTickCount();
    // The thread waits for an event nobody has set, so nothing can end this wait early and the
    // clock moves by the full 1000 ms.
    EXPECT_EQ(WaitForSingleObject(thread, 1000), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount() - before, 1000u);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(thread, 1000), WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount() - before, 1000u);  // it ended without the clock moving
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 5u);
    CloseHandle(thread);
    CloseHandle(event);
}

std::atomic<int> gSteps{0};

DWORD SleepInSteps(void *) {
    for (int i = 0; i < 5; ++i) {
        Sleep(100);
        ++gSteps;
    }
    return 0;
}

// The sleeps end at 100, 200, 300, 400 and 500 ms after the start. The clock is taken to 99 (no
// step), 100 (one), 350 (three) and 1350 (all five).
TEST_F(ThreadTest, BackgroundSleepsEndExactlyWhenTheClockPassesThem) {
    gSteps = 0;
    HANDLE thread = CreateThread(nullptr, 0, SleepInSteps, nullptr, 0, nullptr);
    ASSERT_TRUE(PlatformAdvanceClock(99));
    EXPECT_EQ(gSteps, 0);
    ASSERT_TRUE(PlatformAdvanceClock(1));
    EXPECT_EQ(gSteps, 1);
    // A UI Sleep steps through the background's events too.
    Sleep(250);
    EXPECT_EQ(gSteps, 3);
    ASSERT_TRUE(PlatformAdvanceClock(1000));
    EXPECT_EQ(gSteps, 5);
    // A timeout of 0 only looks: the thread must have ended already.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    CloseHandle(thread);
}

CRITICAL_SECTION gLock;
std::atomic<int> gEntered{0};

DWORD EnterAndLeave(void *) {
    EnterCriticalSection(&gLock);
    ++gEntered;
    LeaveCriticalSection(&gLock);
    return 0;
}

// The lock is entered twice, so the first leave brings the count from 2 to 1 and the other thread
// stays blocked; only the second lets it in.
TEST_F(ThreadTest, CriticalSectionIsRecursiveAndABlockedThreadCountsAsSettled) {
    gEntered = 0;
    InitializeCriticalSection(&gLock);
    EnterCriticalSection(&gLock);
    EnterCriticalSection(&gLock);
    HANDLE thread = CreateThread(nullptr, 0, EnterAndLeave, nullptr, 0, nullptr);
    // This returns only because a thread blocked on a lock counts as idle.
    ASSERT_TRUE(SettleWaitIdle());
    EXPECT_EQ(gEntered, 0);
    LeaveCriticalSection(&gLock);
    ASSERT_TRUE(SettleWaitIdle());
    EXPECT_EQ(gEntered, 0);  // still held once
    LeaveCriticalSection(&gLock);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(gEntered, 1);
    // Shows that the other thread gave the lock back. It is left again so that nobody holds it
    // when it is deleted.
    EXPECT_TRUE(TryEnterCriticalSection(&gLock));
    LeaveCriticalSection(&gLock);
    CloseHandle(thread);
    DeleteCriticalSection(&gLock);
}

DWORD HoldWhileSleeping(void *) {
    EnterCriticalSection(&gLock);
    // Counted while the lock is held, so a value of 1 tells the test that the holder has it.
    ++gEntered;
    Sleep(300);
    LeaveCriticalSection(&gLock);
    return 0;
}

TEST_F(ThreadTest, UiBlockedOnALockHeldByASleepingThreadLetsTimePass) {
    gEntered = 0;
    InitializeCriticalSection(&gLock);
    HANDLE thread = CreateThread(nullptr, 0, HoldWhileSleeping, nullptr, 0, nullptr);
    // Without this the UI thread might take the lock first, and no time would pass.
    ASSERT_TRUE(SettleWaitIdle());
    ASSERT_EQ(gEntered, 1);
    DWORD before = GetTickCount();
    EnterCriticalSection(&gLock);  // only the holder's Sleep ending frees it
    EXPECT_EQ(GetTickCount() - before, 300u);
    LeaveCriticalSection(&gLock);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    DeleteCriticalSection(&gLock);
}

TEST_F(ThreadTest, AutoResetEventReleasesOneWaitAndManualStaysSet) {
    // The second argument selects manual reset, the third the initial state: both events here
    // start out set.
    HANDLE autoEvent = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
    // The wait before this one used up the signal.
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT);
    HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    DWORD before = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(manual, 40), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount() - before, 40u);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    CloseHandle(autoEvent);
    CloseHandle(manual);
}

TEST_F(ThreadTest, CreateThreadReportsTheThreadIdItRunsWith) {
    // Static because a lambda that captures nothing is needed to pass as a thread function, and
    // such a lambda cannot reach a local variable.
    static std::atomic<DWORD> seen{0};
    DWORD id = 0;
    HANDLE thread = CreateThread(
        nullptr, 0, [](void *) -> DWORD {
            seen = GetCurrentThreadId();
            return 0;
        },
        nullptr, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(seen, id);
    EXPECT_NE(id, GetCurrentThreadId());
    // Starting suspended is refused with a null handle, so WaitForEvent never runs with its null
    // event.
    EXPECT_EQ(CreateThread(nullptr, 0, WaitForEvent, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
    CloseHandle(thread);
}

// The start time is read as local time in the zone. Berlin in winter is an hour ahead of UTC, so
// the same clock reading lies 3600 s earlier: 1169220645 - 3600 = 1169217045.
TEST_F(ThreadTest, WallClockStartsAtTheProfileTimeInItsZone) {
    struct Case {
        const char *start;
        const char *zone;
        int64_t unixSeconds;
    } cases[] = {
        {"2007-01-19 15:30:45", "UTC", 1169220645},
        {"2007-01-19 15:30:45", "Europe/Berlin", 1169217045},     // winter: UTC+1
        {"2007-07-19 15:30:45", "Europe/Berlin", 1184851845},     // summer: UTC+2
        {"2007-01-19 15:30:45", "America/New_York", 1169238645},  // UTC-5
        {"2007-01-19 15:30:45", "../../etc/passwd", 1169220645},  // refused: UTC
    };
    DeviceProfile &p = PlatformMutableProfile();
    std::string savedStart = p.clockStart, savedZone = p.clockZone;
    for (const Case &c : cases) {
        p.clockStart = c.start;
        p.clockZone = c.zone;
        // Subtracting the virtual time that has passed leaves the start time itself, whatever
        // earlier tests did to the clock.
        EXPECT_EQ(PlatformWallClockUnixMs() - static_cast<int64_t>(PlatformNowMs()), c.unixSeconds * 1000)
            << c.start << " " << c.zone;
    }
    // The profile is shared, so both fields go back to what they were.
    p.clockStart = savedStart;
    p.clockZone = savedZone;
}

LONG gCounter = 0;
// Increment and decrement return the new value, the two exchanges the old one. The first compare
// finds 9 and stores 1; the second finds 1 instead of 9, returns it and stores nothing.
TEST_F(ThreadTest, InterlockedOperationsReturnTheirResult) {
    gCounter = 5;
    EXPECT_EQ(InterlockedIncrement(&gCounter), 6);
    EXPECT_EQ(InterlockedDecrement(&gCounter), 5);
    EXPECT_EQ(InterlockedExchange(&gCounter, 9), 5);
    EXPECT_EQ(InterlockedCompareExchange(&gCounter, 1, 9), 9);
    EXPECT_EQ(gCounter, 1);
    EXPECT_EQ(InterlockedCompareExchange(&gCounter, 2, 9), 1);
    EXPECT_EQ(gCounter, 1);
}

}  // namespace
