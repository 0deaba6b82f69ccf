// When a background thread's wait and a UI timer end at the same virtual instant, the thread runs
// first and what it sends or posts comes before the timer, on every run: a script's output must
// not depend on which thread the host happens to wake first.
#include <string>
#include <vector>

#include "core_fixture.h"

namespace {

constexpr UINT kArrived = WM_APP + 7;
constexpr int kSeconds = 5;

struct OrderCase {
    const char *name;
    bool post;        // the thread posts its news instead of sending it
    bool getMessage;  // the UI runs a GetMessageW loop instead of PlatformAdvanceClock
};

void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.name; }

std::vector<std::string> gEvents;
DWORD gStart = 0;
HWND gWindow = nullptr;
bool gPost = false;
bool gQuitWhenDone = false;

// The GetMessageW loop ends once every burst and tick is in: the thread must not be left
// waiting for a reply while the test waits for it.
void Record(const std::string &what) {
    gEvents.push_back(what + "@" + std::to_string(GetTickCount() - gStart));
    if (gQuitWhenDone && gEvents.size() == 2 * kSeconds) PostQuitMessage(0);
}

// Like a serial reader: a burst of data every second, handed to the UI window.
DWORD EverySecond(void *) {
    for (int k = 1; k <= kSeconds; ++k) {
        Sleep(1000);
        if (gPost) PostMessageW(gWindow, kArrived, static_cast<WPARAM>(k), 0);
        else SendMessageW(gWindow, kArrived, static_cast<WPARAM>(k), 0);
    }
    return 0;
}

LRESULT OrderWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kArrived) {
        Record("data " + std::to_string(wParam));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Tick(HWND, UINT, UINT_PTR, DWORD) {
    Record("tick");
}

class ClockStepOrderTest : public CoreTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        gEvents.clear();
        gPost = GetParam().post;
        gQuitWhenDone = GetParam().getMessage;
        gStart = GetTickCount();
        RegisterTestClass(L"StepOrder", OrderWindowProc);
        gWindow = CreateWindowExW(0, L"StepOrder", L"order", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(gWindow, nullptr);
    }
    void TearDown() override {
        DestroyWindow(gWindow);
        CoreTest::TearDown();
    }
};

TEST_P(ClockStepOrderTest, ThreadDueAtTheSameInstantAsATimerRunsFirst) {
    UINT_PTR timer = SetTimer(nullptr, 0, 1000, Tick);
    ASSERT_NE(timer, 0u);
    HANDLE thread = CreateThread(nullptr, 0, EverySecond, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    if (GetParam().getMessage) {
        MSG m;
        while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
    } else {
        ASSERT_TRUE(PlatformAdvanceClock(kSeconds * 1000));
    }
    KillTimer(nullptr, timer);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    std::vector<std::string> expected;
    for (int k = 1; k <= kSeconds; ++k) {
        const std::string at = "@" + std::to_string(k * 1000);
        expected.push_back("data " + std::to_string(k) + at);
        expected.push_back("tick" + at);
    }
    EXPECT_EQ(gEvents, expected);
}

const OrderCase kOrderCases[] = {
    {"SentAdvanceClock", false, false},
    {"PostedAdvanceClock", true, false},
    {"SentGetMessage", false, true},
    {"PostedGetMessage", true, true},
};

INSTANTIATE_TEST_SUITE_P(Order, ClockStepOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase> &info) { return info.param.name; });

}  // namespace
