// Objects and DCs: selection returns the previous object, deleting a selected object is safe,
// stale handles fail, stock objects stay; device caps, origins, clip and saved states.
#include "gdi_canvas.h"
#include "platform/internal/gdi_surface.h"
#include "platform/internal/profile.h"

#include <thread>

namespace {

// Drives the GDI object table and per-DC state through the public calls and reads the results back
// as returned handles, object types and pixels. A typical case makes a memory DC or a Canvas,
// selects or sets something, and compares what the call returns with what the DC held before. The
// rule behind the object tests is that a handle dies only when it is both deleted and selected
// nowhere, so the order of SelectObject, DeleteObject and DeleteDC decides each expected value.
// The later tests cover coordinates, clipping, saved states, defaults and the RECT helpers.
TEST(GdiObjects, SelectReturnsThePreviousObjectOfEachKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    LOGPEN lp{};
    // The return value is the number of bytes written, so the full struct size shows that the
    // whole description arrived. It is an ASSERT because the fields are read next.
    ASSERT_EQ(GetObjectW(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 2);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    // The first bitmap selected into a new memory DC replaces its 1x1 monochrome one.
    HBITMAP bm = CreateCompatibleBitmap(dc, 4, 4);
    // Keep the returned handle: the DC must get its own bitmap back before bm can be deleted at
    // once.
    HGDIOBJ original = SelectObject(dc, bm);
    ASSERT_NE(original, nullptr);
    BITMAP info{};
    GetObjectW(original, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(SelectObject(dc, original), bm);
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_TRUE(DeleteObject(pen));
    // The brush is still selected here. Putting the stock brush back first makes the next
    // DeleteObject free it immediately instead of leaving it waiting.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
}

// Deletion comes in two stages. DeleteObject succeeds and bars new selections, but the handle
// keeps its type and still paints; the SelectObject that puts another brush in its place finishes
// the job, and from then on each use of the handle fails.
TEST(GdiObjects, DeletingASelectedObjectWaitsUntilItIsDeselected) {
    Canvas canvas(10, 10);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    EXPECT_TRUE(DeleteObject(brush));
    // Still usable where it is selected: the DC never points at freed memory.
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    // The default black pen outlines columns and rows 0 and 4, so the brush shows in 1 to 3 and
    // pixel (2, 2) is brush only.
    Rectangle(canvas.dc(), 0, 0, 5, 5);
    EXPECT_EQ(canvas.At(2, 2), 0xFF0000u);
    // The refused call leaves the selection as it was, which the next line shows by getting the
    // same brush back.
    EXPECT_EQ(SelectObject(canvas.dc(), brush), nullptr) << "no new selections once deleted";
    EXPECT_EQ(SelectObject(canvas.dc(), old), brush);
    EXPECT_EQ(GetObjectType(brush), 0u) << "gone once deselected";
    EXPECT_FALSE(DeleteObject(brush)) << "a stale handle fails";
    RECT r{0, 0, 2, 2};
    EXPECT_EQ(FillRect(canvas.dc(), &r, brush), 0);
    EXPECT_EQ(SelectObject(canvas.dc(), brush), nullptr);
}

// DeleteDC counts as deselecting whatever the DC holds. Both objects are deleted while selected,
// so they live until the DC goes and must be gone right after it.
TEST(GdiObjects, DeletingTheDcReleasesObjectsWaitingToBeDeleted) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 8, 8);
    LOGFONTW lf{};
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, bm);
    SelectObject(dc, font);
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(bm), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetObjectType(bm), 0u);
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_FALSE(DeleteDC(dc)) << "a deleted DC is stale";
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    // BLACKNESS needs no source, so the null source DC is valid and only the stale destination can
    // make this fail.
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
}

// A DC in steady use is found without the table; deleted by another thread, it is stale here
// too, and the DCs still live keep working.
TEST(GdiObjects, ADcDeletedOnAnotherThreadIsStaleOnThisOne) {
    HDC kept = CreateCompatibleDC(nullptr), gone = CreateCompatibleDC(nullptr);
    // Alternating the two handles brings both into steady use before the deletion, so a lookup
    // remembered for one has to be told from the other.
    for (int i = 0; i < 3; i++) {
        EXPECT_NE(SetTextColor(gone, RGB(1, 2, 3)), CLR_INVALID);
        EXPECT_NE(SetTextColor(kept, RGB(4, 5, 6)), CLR_INVALID);
    }
    bool deleted = false;
    std::thread other([&] { deleted = DeleteDC(gone); });
    // The join comes before the read of deleted, so the plain bool needs no lock.
    other.join();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(SetTextColor(gone, 0), CLR_INVALID);
    EXPECT_EQ(GetTextColor(gone), CLR_INVALID);
    // The colour set before the deletion is still there, so only the deleted DC lost its state.
    EXPECT_EQ(GetTextColor(kept), RGB(4, 5, 6));
    EXPECT_TRUE(DeleteDC(kept));
    EXPECT_EQ(GetTextColor(kept), CLR_INVALID);
}

// A bitmap belongs to at most one DC. A second selection returns null and changes nothing; it
// works once the first DC has its old bitmap back.
TEST(GdiObjects, ABitmapIsSelectedIntoOneDcAtATime) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(a, 4, 4);
    HGDIOBJ oldA = SelectObject(a, bm);
    EXPECT_NE(oldA, nullptr);
    EXPECT_EQ(SelectObject(b, bm), nullptr);
    SelectObject(a, oldA);
    EXPECT_NE(SelectObject(b, bm), nullptr) << "free again after deselection";
    // Null and zero arguments are enough because nothing is drawn through this DC; only its kind
    // matters.
    HDC screen = PlatformCreateSurfaceDc(nullptr, 0, 0, 0, RECT{0, 0, 0, 0}, POINT{0, 0});
    EXPECT_EQ(SelectObject(screen, bm), nullptr) << "no bitmaps in a screen DC";
    EXPECT_FALSE(DeleteDC(screen)) << "screen DCs are released, not deleted";
    PlatformDeleteSurfaceDc(screen);
    DeleteDC(a);
    // bm is still selected into b. Deleting b lets go of it, so the bitmap is deleted last.
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bm));
}

// DeleteObject reports success on a stock object but leaves it alive, so callers may delete
// whatever they hold without first asking whether it is stock. An unknown index gives null, and
// deleting null fails.
TEST(GdiObjects, StockObjectsSurviveDeletion) {
    const int stock[] = {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN,
                         DEFAULT_GUI_FONT, SYSTEM_FONT};
    for (int which : stock) {
        HGDIOBJ o = GetStockObject(which);
        ASSERT_NE(o, nullptr) << which;
        EXPECT_EQ(GetStockObject(which), o) << "the same object every time";
        EXPECT_TRUE(DeleteObject(o));
        EXPECT_NE(GetObjectType(o), 0u) << which;
    }
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));
    LOGBRUSH lb{};
    GetObjectW(GetStockObject(NULL_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
}

TEST(GdiObjects, DeviceCapsComeFromTheProfile) {
    DeviceProfile &p = PlatformMutableProfile();
    // Set before the DC is made, so the test does not depend on what an earlier one left in the
    // profile. The single dpi value answers for both axes.
    p.width = 480;
    p.height = 640;
    p.dpi = 192;
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 640);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1) << "the initial 1x1 monochrome bitmap";
    // The new bitmap has 32 bits per pixel although dc still holds its monochrome one. BITSPIXEL
    // follows the bitmap selected at the time of the call, so it goes from 1 to 32.
    HBITMAP bm = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ old = SelectObject(dc, bm);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
}

// Only white and black are pinned exactly. The other colours are compared with their neighbours,
// so a shade may change as long as it stays distinct.
TEST(GdiObjects, SystemColours) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    EXPECT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW));
    EXPECT_NE(GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_WINDOWTEXT));
    HBRUSH b = GetSysColorBrush(COLOR_BTNFACE);
    LOGBRUSH lb{};
    GetObjectW(b, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    // System colour brushes behave like stock objects: deletion succeeds, yet the next request
    // returns the same handle.
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), b);
}

TEST(GdiDcState, ViewportOriginMovesLogicalCoordinates) {
    Canvas canvas(10, 10);
    // Starting from -1 shows that the call really wrote the old origin of 0.
    POINT previous{-1, -1};
    ASSERT_TRUE(SetViewportOrgEx(canvas.dc(), 3, 4, &previous));
    EXPECT_EQ(previous.x, 0);
    SetPixel(canvas.dc(), 1, 1, RGB(0, 0, 0));
    // Canvas reads device pixels: logical (1, 1) plus origin (3, 4) is (4, 5). GetPixel applies
    // the same origin, so it finds the pixel at (1, 1) again.
    EXPECT_EQ(canvas.At(4, 5), kBlack);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(0, 0, 0));
    POINT now{};
    GetViewportOrgEx(canvas.dc(), &now);
    EXPECT_EQ(now.x, 3);
    EXPECT_EQ(now.y, 4);
}

TEST(GdiDcState, ClipRectangleLimitsEveryCall) {
    Canvas canvas(10, 10);
    EXPECT_EQ(IntersectClipRect(canvas.dc(), 2, 2, 6, 6), SIMPLEREGION);
    RECT box{};
    GetClipBox(canvas.dc(), &box);
    EXPECT_EQ(RectText(box), RectText(RECT{2, 2, 6, 6}));
    // The fill asks for the whole canvas, so the ink left behind is exactly the clip rectangle.
    PatBlt(canvas.dc(), 0, 0, 10, 10, BLACKNESS);
    EXPECT_EQ(RectText(canvas.Ink()), RectText(RECT{2, 2, 6, 6}));
    EXPECT_EQ(SetPixel(canvas.dc(), 0, 0, RGB(0, 0, 0)), CLR_INVALID);
    // Each call can only shrink the clip: 2 to 6 and 7 to 9 share no pixel, so the region is
    // empty.
    EXPECT_EQ(IntersectClipRect(canvas.dc(), 7, 7, 9, 9), NULLREGION);
}

TEST(GdiDcState, SaveAndRestoreBringBackObjectsColoursAndClip) {
    Canvas canvas(10, 10);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    // SaveDC returns the depth of the saved stack, 1 for the first. The red pen is selected only
    // afterwards, so the saved state holds the black pen and the restore is what lets go of the
    // red one.
    int saved = SaveDC(canvas.dc());
    EXPECT_EQ(saved, 1);
    HGDIOBJ oldPen = SelectObject(canvas.dc(), red);
    SetTextColor(canvas.dc(), RGB(1, 1, 1));
    SetBkMode(canvas.dc(), TRANSPARENT);
    IntersectClipRect(canvas.dc(), 0, 0, 1, 1);
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(red)) << "deferred: still selected";
    // -1 means the most recently saved state, which is also taken off the stack; that is why the
    // second restore at the end fails.
    ASSERT_TRUE(RestoreDC(canvas.dc(), -1));
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetObjectType(red), 0u) << "freed when the restore deselected it";
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
    PatBlt(canvas.dc(), 0, 0, 10, 10, BLACKNESS);
    EXPECT_EQ(canvas.Count(kBlack), 100) << "clip restored";
    EXPECT_FALSE(RestoreDC(canvas.dc(), -1)) << "nothing saved any more";
}

TEST(GdiDcState, NewDcDefaults) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(DEFAULT_GUI_FONT));
    // Setters return the value they replace, so these two lines confirm the defaults a second
    // time.
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    DeleteDC(dc);
}

TEST(GdiRects, Helpers) {
    RECT a{0, 0, 10, 10}, b{5, 5, 15, 15}, r{};
    EXPECT_TRUE(IntersectRect(&r, &a, &b));
    EXPECT_EQ(RectText(r), RectText(RECT{5, 5, 10, 10}));
    RECT c{20, 20, 30, 30};
    // Without overlap the result is emptied, not left holding the earlier 5, 5, 10, 10.
    EXPECT_FALSE(IntersectRect(&r, &a, &c));
    EXPECT_TRUE(IsRectEmpty(&r));
    // The union is the bounding box, so it also covers the gap between 10 and 20.
    EXPECT_TRUE(UnionRect(&r, &a, &c));
    EXPECT_EQ(RectText(r), RectText(RECT{0, 0, 30, 30}));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5})) << "right edge is outside";
    // Inflating moves both sides outwards, so the width grows by 2 and the height by 4.
    InflateRect(&a, 1, 2);
    EXPECT_EQ(RectText(a), RectText(RECT{-1, -2, 11, 12}));
    OffsetRect(&a, 1, 2);
    EXPECT_EQ(RectText(a), RectText(RECT{0, 0, 12, 14}));
}

}  // namespace
