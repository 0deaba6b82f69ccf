// The desktop's quit request: which later requests are ignored or end the process, and where the
// first one arrives (WM_CLOSE to the oldest top-level window, WM_QUIT without one).
#include <vector>

#include "platform/internal/quit_request.h"
#include "tests/platform_core/core_fixture.h"

namespace {

struct CountCase {
    std::vector<uint64_t> times;  // ms of each request
    std::vector<PlatformQuitAction> actions;
};

const PlatformQuitAction B = PLATFORM_QUIT_BEGIN, I = PLATFORM_QUIT_IGNORE, F = PLATFORM_QUIT_FORCE;

TEST(QuitCount, ASecondRequestIsIgnoredAndAQuickThirdForcesTheEnd) {
    const CountCase cases[] = {
        {{0}, {B}},
        {{0, 0}, {B, I}},
        {{0, 100, 200}, {B, I, F}},
        {{0, 1000, 6000}, {B, I, F}},          // 5 s after the ignored one: still quick
        {{0, 1000, 6001}, {B, I, I}},          // later: ignored, and the clock starts again
        {{0, 1000, 7000, 9000}, {B, I, I, F}},
        {{0, 60000, 60001}, {B, I, F}},        // a stuck shutdown, then two presses in a row
    };
    for (const CountCase &c : cases) {
        PlatformQuitCount count;
        std::vector<PlatformQuitAction> got;
        for (uint64_t t : c.times) got.push_back(PlatformCountQuitRequest(&count, t));
        EXPECT_EQ(got, c.actions) << "request " << c.times.size() << " at " << c.times.back() << " ms";
    }
}

std::vector<UINT> gMessages;

LRESULT RecordProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) gMessages.push_back(msg);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class QuitRequestTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(PlatformStart());
        gMessages.clear();
        RegisterTestClass(L"QuitTest", RecordProc);
    }
    void TearDown() override {
        PlatformStop();
        CoreTest::TearDown();
    }
    static HWND Make(HWND parent) {
        return CreateWindowExW(0, L"QuitTest", L"", 0, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    }
};

TEST_F(QuitRequestTest, TheOldestWindowWithoutOwnerGetsOneClose) {
    HWND main = Make(nullptr);
    HWND owned = Make(main);
    HWND later = Make(nullptr);
    ASSERT_TRUE(main && owned && later);
    EXPECT_FALSE(PlatformQuitRequested());
    PlatformRequestQuit(1);
    PlatformRequestQuit(1);  // under way: ignored
    EXPECT_TRUE(PlatformQuitRequested());

    std::vector<std::pair<HWND, UINT>> got;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message != WM_PAINT) got.push_back({m.hwnd, m.message});
        DispatchMessageW(&m);
    }
    const std::vector<std::pair<HWND, UINT>> expected = {{nullptr, WM_NULL}, {main, WM_CLOSE}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(gMessages, std::vector<UINT>{WM_CLOSE});
    EXPECT_FALSE(IsWindow(main)) << "the default close destroys it";
    EXPECT_TRUE(IsWindow(later));
}

TEST_F(QuitRequestTest, WithoutAWindowTheLoopEndsWithZero) {
    PlatformRequestQuit(1);
    MSG m;
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_NULL));
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.wParam, 0u);
}

TEST_F(QuitRequestTest, AThirdRequestInQuickSuccessionEndsTheProcessAtOnce) {
    HWND main = Make(nullptr);
    ASSERT_NE(main, nullptr);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the platform has threads of its own
    EXPECT_EXIT(
        {
            PlatformRequestQuit(143);
            PlatformRequestQuit(143);
            PlatformRequestQuit(143);
        },
        testing::ExitedWithCode(143), "asked three times to quit");
}

}  // namespace
