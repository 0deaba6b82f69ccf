// Thread and window timers on the virtual clock.
#include <vector>

#include "core_fixture.h"

namespace {

// Sets timers, moves the virtual clock by exact amounts and compares which timer fired at which
// tick. Ticks arrive by two routes, a callback or WM_TIMER in a window procedure, and both append
// to the same list, so the order between timers can be checked as well. Times are stored relative
// to gStart, which SetUp takes anew for each test together with emptying the list and the counter.
// Timers are killed at the end of a test, or go with their window, so that none fires into the
// next one.
struct Fire {
    UINT_PTR id;
    DWORD tick;
    bool operator==(const Fire &o) const { return id == o.id && tick == o.tick; }
};
// Lets GoogleTest print a failed comparison as id@tick.
std::ostream &operator<<(std::ostream &os, const Fire &f) { return os << "{" << f.id << "@" << f.tick << "}"; }

std::vector<Fire> gFires;
int gTicks = 0;
DWORD gStart = 0;  // ticks are recorded from the test's start

void CountTick(HWND, UINT, UINT_PTR, DWORD) { ++gTicks; }

void RecordTick(HWND, UINT, UINT_PTR id, DWORD) { gFires.push_back(Fire{id, GetTickCount() - gStart}); }

LRESULT TimerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        // For WM_TIMER, wParam holds the timer's id.
        gFires.push_back(Fire{wParam, GetTickCount() - gStart});
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class TimerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        gFires.clear();
        gTicks = 0;
        // Taken after the base class has set up, so whatever that does to the clock does not
        // count.
        gStart = GetTickCount();
    }
};

// The tick due at exactly 30000 ms is included: 30000 / 1000 = 30.
TEST_F(TimerTest, OneSecondThreadTimerFiresThirtyTimesInThirtySecondsAndNeverAfterKill) {
    DWORD start = GetTickCount();
    UINT_PTR id = SetTimer(nullptr, 1028, 1000, CountTick);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(PlatformAdvanceClock(30000));
    EXPECT_EQ(gTicks, 30);
    EXPECT_EQ(GetTickCount() - start, 30000u);
    ASSERT_TRUE(KillTimer(nullptr, id));
    ASSERT_TRUE(PlatformAdvanceClock(10000));
    EXPECT_EQ(gTicks, 30);
    // The timer is already gone, so killing it again reports failure.
    EXPECT_FALSE(KillTimer(nullptr, id));
}

TEST_F(TimerTest, NothingFiresBeforeItsDueTime) {
    UINT_PTR id = SetTimer(nullptr, 1, 1000, CountTick);
    ASSERT_TRUE(PlatformAdvanceClock(999));
    EXPECT_EQ(gTicks, 0);
    ASSERT_TRUE(PlatformAdvanceClock(1));
    EXPECT_EQ(gTicks, 1);
    KillTimer(nullptr, id);
}

// At 600 ms a (2 x 300) and b (3 x 200) are due together, and a was set first; at 1000 ms b (5 x
// 200) comes before c (2 x 500) for the same reason.
TEST_F(TimerTest, TimersFireInDueOrder) {
    UINT_PTR a = SetTimer(nullptr, 0, 300, RecordTick);
    UINT_PTR b = SetTimer(nullptr, 0, 200, RecordTick);
    UINT_PTR c = SetTimer(nullptr, 0, 500, RecordTick);
    ASSERT_TRUE(a && b && c);
    ASSERT_TRUE(PlatformAdvanceClock(1000));
    // Equal due times keep the order in which the timers were set.
    std::vector<Fire> expected = {{b, 200}, {a, 300}, {b, 400}, {c, 500}, {a, 600}, {b, 600},
                                  {b, 800}, {a, 900}, {b, 1000}, {c, 1000}};
    EXPECT_EQ(gFires, expected);
    KillTimer(nullptr, a);
    KillTimer(nullptr, b);
    KillTimer(nullptr, c);
}

TEST_F(TimerTest, ThreadTimerIdsAreChosenBySystemAndReuseRestartsTheTimer) {
    UINT_PTR first = SetTimer(nullptr, 1027, 1000, CountTick);
    UINT_PTR second = SetTimer(nullptr, 1027, 1000, CountTick);
    EXPECT_NE(first, 1027u);
    EXPECT_NE(first, second);  // a requested number does not name an existing timer
    ASSERT_TRUE(PlatformAdvanceClock(500));
    // Setting an existing id again restarts it with the new period.
    EXPECT_EQ(SetTimer(nullptr, first, 2000, CountTick), first);
    ASSERT_TRUE(PlatformAdvanceClock(1000));  // t = 1500: only `second` fired, at 1000
    EXPECT_EQ(gTicks, 1);
    ASSERT_TRUE(PlatformAdvanceClock(1000));  // t = 2500: first at 2500, second at 2000
    EXPECT_EQ(gTicks, 3);
    KillTimer(nullptr, first);
    KillTimer(nullptr, second);
}

TEST_F(TimerTest, WindowTimersArriveAsWmTimerAndDieWithTheWindow) {
    RegisterTestClass(L"TimerWindow", TimerWindowProc);
    HWND w = CreateWindowExW(0, L"TimerWindow", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    // Unlike a thread timer, a window timer keeps the id it was given.
    EXPECT_EQ(SetTimer(w, 1026, 10000, nullptr), 1026u);
    EXPECT_EQ(SetTimer(w, 7, 3000, nullptr), 7u);
    ASSERT_TRUE(PlatformAdvanceClock(10000));
    std::vector<Fire> expected = {{7, 3000}, {7, 6000}, {7, 9000}, {1026, 10000}};
    EXPECT_EQ(gFires, expected);
    // The same id on the same window restarts it.
    EXPECT_EQ(SetTimer(w, 7, 500, nullptr), 7u);
    // Restarted at 10000 with a period of 500, so it fires at 10500; the tick that was due at
    // 12000 under the old period is dropped.
    ASSERT_TRUE(PlatformAdvanceClock(500));
    EXPECT_EQ(gFires.back(), (Fire{7, 10500}));
    DestroyWindow(w);
    size_t count = gFires.size();
    // Long enough for both timers to fire several times if they had outlived the window.
    ASSERT_TRUE(PlatformAdvanceClock(20000));
    EXPECT_EQ(gFires.size(), count);
}

// The ticks due at 1000, 2000 and 3000 merge into one, delivered when messages are handled again
// at 3500. The next period counts from that delivery: 3500 + 1000 = 4500, not 4000.
TEST_F(TimerTest, ABusyThreadGetsOneTickNotABurst) {
    UINT_PTR id = SetTimer(nullptr, 0, 1000, RecordTick);
    // Sleep on the UI thread moves the clock without dispatching anything.
    Sleep(3500);
    ASSERT_TRUE(PlatformAdvanceClock(1000));
    std::vector<Fire> expected = {{id, 3500}, {id, 4500}};
    EXPECT_EQ(gFires, expected);
    KillTimer(nullptr, id);
}

// The queue is empty, so the call would block; instead the clock jumps to the next due timer. With
// neither window nor callback the tick comes back as a plain WM_TIMER whose id is in wParam.
TEST_F(TimerTest, GetMessageWithoutScriptMovesTimeToTheNextTimer) {
    UINT_PTR id = SetTimer(nullptr, 0, 250, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.wParam, id);
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(GetTickCount() - gStart, 250u);
    KillTimer(nullptr, id);
}

}  // namespace
