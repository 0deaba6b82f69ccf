// The headless backend's idle hook: GetMessageW calls it only when the program is settled, and a
// script command run there (advance the clock, post the quit) drives the program's own loop.
#include <atomic>
#include <string>
#include <vector>

#include "core_fixture.h"

namespace {

// Runs a small message loop on a virtual clock, with a reader thread and a UI timer beside it, and
// lets the idle hook move the story on. The first idle call advances time, the second stops the
// reader and the third posts the quit that ends the loop. The window procedure, the timer and the
// hook log to one shared list, whose exact order is then checked.
std::vector<std::string> gEvents;
std::atomic<int> gReaderSends{0};
HWND gMain = nullptr;
HANDLE gStop = nullptr;
int gIdleCalls = 0;

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_APP_FIX_UPDATE) {
        gEvents.push_back("fix at " + std::to_string(GetTickCount()));
        return 1;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Like the serial reader: a send every 400 ms until told to stop.
DWORD Reader(void *) {
    // The wait is both the 400 ms pace and the stop signal: a timeout means send again, a set
    // event ends the thread.
    while (WaitForSingleObject(gStop, 400) == WAIT_TIMEOUT) {
        SendMessageW(gMain, WM_APP_FIX_UPDATE, 0, 0);
        ++gReaderSends;
    }
    return 0;
}

DWORD gStart = 0;
void Tick(HWND, UINT, UINT_PTR, DWORD) { gEvents.push_back("tick at " + std::to_string(GetTickCount() - gStart)); }

void Idle() {
    ++gIdleCalls;
    gEvents.push_back("idle at " + std::to_string(GetTickCount() - gStart));
    // Each call does one step and returns, so the next call shows that the program has settled
    // again after it.
    if (gIdleCalls == 1) {
        PlatformAdvanceClock(1000);
    } else if (gIdleCalls == 2) {
        SetEvent(gStop);
    } else {
        PostQuitMessage(4);
    }
}

TEST(IdleHook, ScriptCommandsRunOnlyWhenSettled) {
    TempFolder runtime("satrova-core");
    ASSERT_FALSE(runtime.Path().empty());
    PlatformMutableProfile().runtime = runtime.Path();
    PlatformBackend backend{};
    backend.name = "idle-test";
    backend.virtualClock = true;
    backend.idle = Idle;
    PlatformSetBackend(&backend);
    ASSERT_TRUE(PlatformStart());

    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = L"IdleMain";
    ASSERT_NE(RegisterClassW(&wc), 0u);
    gMain = CreateWindowExW(0, L"IdleMain", L"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gMain, nullptr);
    gStart = GetTickCount();
    // Manual reset and initially unset, so the reader's first wait runs its full 400 ms.
    gStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE reader = CreateThread(nullptr, 0, Reader, nullptr, 0, nullptr);
    UINT_PTR timer = SetTimer(nullptr, 0, 300, Tick);

    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // The quit message carries the code given to PostQuitMessage, and it is still in m after the
    // loop ends.
    EXPECT_EQ(m.wParam, 4u);
    // A zero timeout does not wait: the reader must have finished before the third idle call
    // posted the quit.
    EXPECT_EQ(WaitForSingleObject(reader, 0), WAIT_OBJECT_0);
    // Advancing 1000 ms fits ticks at 300, 600 and 900 and fixes at 400 and 800; the reader's next
    // send would be due at 1200. The fixes are logged in absolute time, hence gStart is added to
    // them. Both last idle calls read 1000 because setting the event and posting the quit take no
    // virtual time.
    std::vector<std::string> expected = {"idle at 0",
                                         "tick at 300", "fix at " + std::to_string(gStart + 400),
                                         "tick at 600", "fix at " + std::to_string(gStart + 800),
                                         "tick at 900", "idle at 1000", "idle at 1000"};
    EXPECT_EQ(gEvents, expected);
    EXPECT_EQ(gReaderSends, 2);

    KillTimer(nullptr, timer);
    CloseHandle(reader);
    CloseHandle(gStop);
    PlatformStop();
    EXPECT_FALSE(IsWindow(gMain));
    PlatformSetBackend(nullptr);
}

}  // namespace
