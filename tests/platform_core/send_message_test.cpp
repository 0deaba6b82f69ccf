// Cross-thread SendMessageW: the sender blocks until the window's thread handled the message,
// which it does in GetMessageW, in nested modal loops and while it waits in its own send.
#include <atomic>

#include "core_fixture.h"
#include "platform/internal/settle.h"

namespace {

constexpr UINT kAskUi = WM_APP + 1;       // background -> UI window
constexpr UINT kAskOther = WM_APP + 2;    // UI -> the other thread's window
constexpr UINT kStartModal = WM_APP + 3;  // runs a nested loop on the UI thread
constexpr UINT kEndModal = WM_APP + 4;

std::atomic<int> gHandled{0};
std::atomic<DWORD> gHandlerThread{0};
std::atomic<bool> gSendReturned{false};
std::atomic<LRESULT> gSendResult{-1};
std::atomic<int> gModalDepth{0};
std::atomic<int> gDepthWhenHandled{-1};
HWND gUiWindow = nullptr;
HWND gOtherWindow = nullptr;

LRESULT CALLBACK_Ui(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

DWORD SendToUi(void *) {
    LRESULT r = SendMessageW(gUiWindow, kAskUi, 20, 22);
    gSendResult = r;
    gSendReturned = true;
    return 0;
}

LRESULT CALLBACK_Ui(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kAskUi) {
        ++gHandled;
        gHandlerThread = GetCurrentThreadId();
        gDepthWhenHandled = gModalDepth.load();
        if (gModalDepth > 0) PostMessageW(hwnd, kEndModal, 0, 0);
        return static_cast<LRESULT>(wParam + static_cast<WPARAM>(lParam));
    }
    if (msg == kStartModal) {
        // A modal loop of the kind a dialog runs, built from GetMessageW.
        ++gModalDepth;
        HANDLE sender = CreateThread(nullptr, 0, SendToUi, nullptr, 0, nullptr);
        MSG m;
        while (GetMessageW(&m, nullptr, 0, 0) && m.message != kEndModal) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        --gModalDepth;
        WaitForSingleObject(sender, INFINITE);
        CloseHandle(sender);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class SendMessageTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        gHandled = 0;
        gHandlerThread = 0;
        gSendReturned = false;
        gSendResult = -1;
        gModalDepth = 0;
        gDepthWhenHandled = -1;
        RegisterTestClass(L"SendUi", CALLBACK_Ui);
        gUiWindow = CreateWindowExW(0, L"SendUi", L"ui", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(gUiWindow, nullptr);
    }
    void TearDown() override {
        DestroyWindow(gUiWindow);
        CoreTest::TearDown();
    }
};

TEST_F(SendMessageTest, SenderBlocksUntilTheWindowThreadHandlesIt) {
    HANDLE sender = CreateThread(nullptr, 0, SendToUi, nullptr, 0, nullptr);
    ASSERT_NE(sender, nullptr);
    // The sender has reached its wait for the reply: nothing handled it yet.
    ASSERT_TRUE(SettleWaitIdle());
    EXPECT_FALSE(gSendReturned);
    EXPECT_EQ(gHandled, 0);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(WaitForSingleObject(sender, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(gSendReturned);
    EXPECT_EQ(gHandled, 1);
    EXPECT_EQ(gSendResult, 42);
    EXPECT_EQ(gHandlerThread, GetCurrentThreadId());
    CloseHandle(sender);
}

TEST_F(SendMessageTest, HandledInsideANestedModalLoop) {
    PostMessageW(gUiWindow, kStartModal, 0, 0);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_TRUE(gSendReturned);
    EXPECT_EQ(gSendResult, 42);
    EXPECT_EQ(gDepthWhenHandled, 1);
    EXPECT_EQ(gModalDepth, 0);
}

TEST_F(SendMessageTest, WaitMessageReturnsOnceItHandledASentMessage) {
    UINT_PTR timer = SetTimer(nullptr, 0, 5000, nullptr);
    HANDLE sender = CreateThread(nullptr, 0, SendToUi, nullptr, 0, nullptr);
    ASSERT_TRUE(SettleWaitIdle());
    DWORD before = GetTickCount();
    ASSERT_TRUE(WaitMessage());
    EXPECT_EQ(gHandled, 1);
    EXPECT_EQ(GetTickCount(), before);  // it did not go on waiting for the timer
    EXPECT_EQ(WaitForSingleObject(sender, INFINITE), WAIT_OBJECT_0);
    KillTimer(nullptr, timer);
    CloseHandle(sender);
}

TEST_F(SendMessageTest, SameThreadSendCallsTheProcedureDirectly) {
    EXPECT_EQ(SendMessageW(gUiWindow, kAskUi, 1, 2), 3);
    EXPECT_EQ(gHandled, 1);
}

// --- the UI thread sends to a window of another thread, which sends back meanwhile ----------

LRESULT CALLBACK_Other(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kAskOther) {
        // Back to the UI thread, which is itself blocked sending to us.
        LRESULT fromUi = SendMessageW(gUiWindow, kAskUi, wParam, 1);
        return fromUi * 10;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

DWORD OtherThread(void *ready) {
    gOtherWindow = CreateWindowExW(0, L"SendOther", L"other", 0, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    SetEvent(static_cast<HANDLE>(ready));
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
    return 7;
}

TEST_F(SendMessageTest, HandledWhileTheUiWaitsInItsOwnSend) {
    RegisterTestClass(L"SendOther", CALLBACK_Other);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE other = CreateThread(nullptr, 0, OtherThread, ready, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(ready, INFINITE), WAIT_OBJECT_0);
    ASSERT_NE(gOtherWindow, nullptr);
    EXPECT_EQ(SendMessageW(gOtherWindow, kAskOther, 4, 0), 50);
    EXPECT_EQ(gHandled, 1);
    EXPECT_EQ(gHandlerThread, GetCurrentThreadId());
    // Closing it from here is a send too; its thread destroys it and leaves its loop.
    SendMessageW(gOtherWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(other, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(other, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_FALSE(IsWindow(gOtherWindow));
    // The thread is gone: a send to its (destroyed) window returns at once.
    EXPECT_EQ(SendMessageW(gOtherWindow, kAskOther, 4, 0), 0);
    CloseHandle(other);
    CloseHandle(ready);
}

TEST_F(SendMessageTest, SendToAWindowDestroyedMeanwhileReturnsZero) {
    HANDLE sender = CreateThread(nullptr, 0, SendToUi, nullptr, 0, nullptr);
    ASSERT_TRUE(SettleWaitIdle());
    ASSERT_FALSE(gSendReturned);
    // Destroyed before this thread looked at its queue: the sender is released with 0.
    ASSERT_TRUE(DestroyWindow(gUiWindow));
    EXPECT_EQ(WaitForSingleObject(sender, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(gSendReturned);
    EXPECT_EQ(gSendResult, 0);
    EXPECT_EQ(gHandled, 0);
    CloseHandle(sender);
    // A stale handle is refused at once as well.
    EXPECT_EQ(SendMessageW(gUiWindow, kAskUi, 1, 1), 0);
    EXPECT_FALSE(PostMessageW(gUiWindow, kAskUi, 1, 1));
}

// A UI thread waiting on a reader that is blocked sending to it: only the timeout ends the wait,
// then the reader's message is handled by the next pump.
TEST_F(SendMessageTest, WaitOnABlockedSenderTimesOutOnTheVirtualClock) {
    HANDLE sender = CreateThread(nullptr, 0, SendToUi, nullptr, 0, nullptr);
    DWORD before = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(sender, 1000), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount() - before, 1000u);
    EXPECT_EQ(gHandled, 0);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(WaitForSingleObject(sender, 0), WAIT_OBJECT_0);
    EXPECT_EQ(gSendResult, 42);
    CloseHandle(sender);
}

}  // namespace
