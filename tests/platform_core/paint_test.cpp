// Painting into the screen frame buffer: WM_PAINT generation, erasing, borders, z-order.
#include <map>

#include "core_fixture.h"

namespace {

// Creates real windows on a test backend, lets the platform paint them, and checks single pixels
// of the screen buffer together with the number of paints and frames. FillProc counts each
// WM_PAINT per window and fills the client area with the colour that Make recorded for it.
// Creating, hiding or moving a window only takes full effect on screen once PlatformSettle has
// run, so the cases settle before they read pixels, while UpdateWindow is used where a paint must
// happen at once.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

std::map<HWND, int> gPaints;
std::map<HWND, COLORREF> gColour;  // what each window paints its client area with

LRESULT FillProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        ++gPaints[hwnd];
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // A window without a recorded colour gets no fill, so what shows is the background erase
        // alone. Looking it up with find avoids adding a black entry for it.
        auto it = gColour.find(hwnd);
        if (it != gColour.end()) {
            HBRUSH brush = CreateSolidBrush(it->second);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Returning 1 reports the erase as done, which keeps the class brush from being used.
    if (msg == WM_ERASEBKGND && GetWindowLongPtrW(hwnd, GWL_USERDATA) == 1) return 1;  // no erase
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

int gPresents = 0;
RECT gLastDirty;
void CountPresent(const uint32_t *, int, int, RECT dirty) {
    ++gPresents;
    gLastDirty = dirty;
}

class PaintTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        gPaints.clear();
        gColour.clear();
        gPresents = 0;
        backend_ = PlatformBackend{};
        backend_.name = "test";
        backend_.virtualClock = true;
        backend_.present = CountPresent;
        PlatformSetBackend(&backend_);
        RegisterTestClass(L"Fill", FillProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Destroying a parent also destroys its children, so a later handle in the list may already be
    // gone. The windows go before the base class takes the backend away.
    void TearDown() override {
        for (HWND h : made_) {
            if (IsWindow(h)) DestroyWindow(h);
        }
        CoreTest::TearDown();
    }
    HWND Make(DWORD style, int x, int y, int w, int h, HWND parent, COLORREF colour, bool paints = true) {
        HWND hwnd = CreateWindowExW(0, L"Fill", L"", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        // The handle is the key, so the colour can only be stored after creation; a visible
        // window's first paint comes later, in PlatformSettle, and finds it.
        if (paints) gColour[hwnd] = colour;
        made_.push_back(hwnd);
        return hwnd;
    }
    // Pixels lie row by row and hold red in the high byte, while a COLORREF holds it in the low
    // one: a fill with RGB(255, 0, 0), which is 0x0000FF, reads back here as 0xFF0000.
    static uint32_t Pixel(int x, int y) { return PlatformScreenPixels()[y * PlatformScreenWidth() + x]; }
    PlatformBackend backend_;
    std::vector<HWND> made_;
};

TEST_F(PaintTest, InvalidateAndUpdateGiveExactlyOnePaintAndAFrame) {
    // Covers x 10 to 39 and y 20 to 59. The right and bottom edges are exclusive, which is why the
    // dirty rectangle's bottom is 60.
    HWND w = Make(WS_VISIBLE, 10, 20, 30, 40, nullptr, RGB(255, 0, 0));
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(gPaints[w], 1);  // created visible: painted once
    EXPECT_EQ(Pixel(10, 20), kRed);
    EXPECT_EQ(Pixel(39, 59), kRed);
    EXPECT_NE(Pixel(40, 60), kRed);
    // The number of frames used for creation is not fixed, so later checks count from here.
    int presents = gPresents;
    EXPECT_GE(presents, 1);

    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(gPaints[w], 2);
    EXPECT_EQ(gPresents, presents + 1);
    EXPECT_EQ(gLastDirty.left, 10);
    EXPECT_EQ(gLastDirty.bottom, 60);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(gPaints[w], 2);
    UpdateWindow(w);  // nothing invalid: no paint
    EXPECT_EQ(gPaints[w], 2);
}

TEST_F(PaintTest, BackgroundIsErasedWithTheClassBrushUnlessEraseIsHandled) {
    HWND plain = Make(WS_VISIBLE, 0, 0, 20, 20, nullptr, 0, false);
    // Created hidden, so that the no-erase mark is in place before the window can be erased for
    // the first time.
    HWND keeps = Make(0, 30, 0, 20, 20, nullptr, 0, false);
    SetWindowLongPtrW(keeps, GWL_USERDATA, 1);
    ShowWindow(keeps, SW_SHOWNA);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(Pixel(5, 5), kWhite);
    EXPECT_EQ(Pixel(35, 5), 0x000000u);  // the desktop stays: nothing painted there
    EXPECT_EQ(gPaints[plain], 1);
    EXPECT_EQ(gPaints[keeps], 1);
}

TEST_F(PaintTest, ChildrenStayAboveTheirParentWhenOnlyTheParentPaints) {
    HWND parent = Make(WS_VISIBLE, 0, 0, 100, 100, nullptr, RGB(0, 0, 255));
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, RGB(0, 255, 0));
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(Pixel(15, 15), kGreen);
    EXPECT_EQ(Pixel(5, 5), kBlue);
    int childPaints = gPaints[child];
    // The whole parent includes the child's area, so the child is painted again on top of it and
    // its count rises by one.
    InvalidateRect(parent, nullptr, TRUE);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(Pixel(15, 15), kGreen);
    EXPECT_EQ(Pixel(50, 50), kBlue);
    EXPECT_EQ(gPaints[child], childPaints + 1);
    // A part away from the child repaints the parent only.
    RECT corner{60, 60, 70, 70};
    InvalidateRect(parent, &corner, TRUE);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(gPaints[child], childPaints + 1);
}

TEST_F(PaintTest, AChildPaintsOnlyInsideItsParent) {
    HWND parent = Make(WS_VISIBLE, 0, 0, 50, 50, nullptr, RGB(0, 0, 255));
    // The child spans 40 to 69 but the parent ends at 49: the pixel at 45 is inside both, the one
    // at 55 only inside the child.
    Make(WS_CHILD | WS_VISIBLE, 40, 40, 30, 30, parent, RGB(255, 0, 0));
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(Pixel(45, 45), kRed);
    EXPECT_EQ(Pixel(55, 55), 0x000000u);
}

TEST_F(PaintTest, AWindowAboveIsNotOverwrittenAndHidingItShowsWhatIsBelow) {
    HWND below = Make(WS_VISIBLE, 0, 0, 100, 100, nullptr, RGB(0, 0, 255));
    HWND above = Make(WS_VISIBLE, 20, 20, 30, 30, nullptr, RGB(255, 0, 0));
    ASSERT_TRUE(PlatformSettle());
    InvalidateRect(below, nullptr, TRUE);
    UpdateWindow(below);
    EXPECT_EQ(Pixel(25, 25), kRed);
    EXPECT_EQ(Pixel(10, 10), kBlue);
    // No call invalidates the lower window here; hiding the upper one must by itself cause the
    // uncovered part to be repainted.
    ShowWindow(above, SW_HIDE);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(Pixel(25, 25), kBlue);
    MoveWindow(below, 100, 100, 50, 50, TRUE);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(Pixel(10, 10), 0x000000u);  // the desktop where it was
    EXPECT_EQ(Pixel(120, 120), kBlue);
}

TEST_F(PaintTest, BorderIsOneBlackPixelAroundTheClientArea) {
    // The outer size of 20 includes the border, leaving 18 by 18 for the client area: it runs from
    // 11 to 28, with black at 10 and 29.
    HWND w = Make(WS_VISIBLE | WS_BORDER, 10, 10, 20, 20, nullptr, RGB(255, 0, 0));
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 18);
    EXPECT_EQ(client.bottom, 18);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(Pixel(10, 10), 0x000000u);
    EXPECT_EQ(Pixel(29, 15), 0x000000u);
    EXPECT_EQ(Pixel(11, 11), kRed);
    EXPECT_EQ(Pixel(28, 28), kRed);
    POINT p{0, 0};
    ClientToScreen(w, &p);
    EXPECT_EQ(p.x, 11);
}

LRESULT IgnorePaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        ++gPaints[hwnd];
        return 0;  // never validates
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The window stays invalid because BeginPaint is not called. Settling must still come to an end,
// with WM_PAINT delivered once and not over and over.
TEST_F(PaintTest, AProcedureIgnoringPaintGetsItOnce) {
    RegisterTestClass(L"Ignore", IgnorePaint);
    HWND w = CreateWindowExW(0, L"Ignore", L"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Not created through Make, so it is added by hand for TearDown to destroy.
    made_.push_back(w);
    ASSERT_TRUE(PlatformSettle());
    EXPECT_EQ(gPaints[w], 1);
}

}  // namespace
