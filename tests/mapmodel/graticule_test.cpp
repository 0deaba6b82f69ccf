// The world grid: where its lines lie on a 240-pixel-wide portrait map, and that they are
// drawn one pixel wide in RGB(221, 221, 223).
#include <gtest/gtest.h>

#include "map_model_fixture.h"
#include "mapmodel/graticule.h"
#include "platform/gdi.h"

namespace {

// The world fitted to a 240 x 250 area at 96 dpi, with the origin at ViewCentre (120, 132.5):
// 360 degrees take 235 pixels, so 30 degrees are 19.58 pixels; rows from the parallel sums.
MapPoint FittedOrigin() {
    ResetMapModel(RECT{0, 0, 240, 250});
    MapPoint origin = {};
    origin.viewX = screenMetrics.ViewCentre.x;
    origin.viewY = screenMetrics.ViewCentre.y;
    return origin;
}

TEST(Graticule, LinesOfTheFittedWorld) {
    MapPoint origin = FittedOrigin();
    GraticuleLayout g = LayOutGraticule(origin, mapModel.WorldBaseScale);
    const POINT frame[5] = {{2, 42}, {237, 42}, {237, 222}, {2, 222}, {2, 42}};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(g.frame[i].x, frame[i].x) << "frame " << i;
        EXPECT_EQ(g.frame[i].y, frame[i].y) << "frame " << i;
    }
    struct Line {
        POINT from, to;
    };
    const Line lines[kGraticuleLineCount] = {
        {{120, 42}, {120, 222}},  // prime meridian
        {{2, 131}, {237, 131}},   // equator: one degree north of the origin row 132.5
        {{2, 111}, {237, 111}},   // 30 N
        {{2, 153}, {237, 153}},   // 30 S
        {{2, 83}, {237, 83}},     // 60 N
        {{2, 181}, {237, 181}},   // 60 S
        {{139, 42}, {139, 222}},  {{100, 42}, {100, 222}},  // 30 E, 30 W
        {{159, 42}, {159, 222}},  {{80, 42}, {80, 222}},    // 60
        {{178, 42}, {178, 222}},  {{61, 42}, {61, 222}},    // 90
        {{198, 42}, {198, 222}},  {{41, 42}, {41, 222}},    // 120
        {{217, 42}, {217, 222}},  {{22, 42}, {22, 222}},    // 150
    };
    for (int i = 0; i < kGraticuleLineCount; i++) {
        EXPECT_EQ(g.lines[i][0].x, lines[i].from.x) << "line " << i;
        EXPECT_EQ(g.lines[i][0].y, lines[i].from.y) << "line " << i;
        EXPECT_EQ(g.lines[i][1].x, lines[i].to.x) << "line " << i;
        EXPECT_EQ(g.lines[i][1].y, lines[i].to.y) << "line " << i;
    }
}

TEST(Graticule, MirrorColumnsComeFromTheUntruncatedCentre) {
    // With the origin at x = 120.7 the prime meridian is column 120 but the mirror of
    // 30 E (140.28) is trunc(241.4 - 140.28) = 101, not 2 * 120 - 140 = 100.
    MapPoint origin = FittedOrigin();
    origin.viewX = 120.7;
    GraticuleLayout g = LayOutGraticule(origin, mapModel.WorldBaseScale);
    EXPECT_EQ(g.lines[0][0].x, 120);
    EXPECT_EQ(g.lines[6][0].x, 140);
    EXPECT_EQ(g.lines[7][0].x, 101);
}

TEST(Graticule, DrawsOnePixelLinesInItsGrey) {
    MapPoint origin = FittedOrigin();
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 240;
    info.bmiHeader.biHeight = 250;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 240, 250, WHITENESS);
    HGDIOBJ penBefore = GetCurrentObject(dc, OBJ_PEN);

    DrawGraticule(dc, origin, mapModel.WorldBaseScale);

    const COLORREF grey = RGB(221, 221, 223);
    const COLORREF white = RGB(255, 255, 255);
    struct Pixel {
        int x, y;
        COLORREF colour;
    };
    const Pixel pixels[] = {
        {120, 100, grey},  {121, 100, white}, {119, 100, white},  // prime meridian
        {50, 131, grey},   {50, 130, white},  {50, 132, white},   // equator
        {50, 111, grey},   {50, 153, grey},   {50, 83, grey},    {50, 181, grey},
        {139, 60, grey},   {100, 60, grey},   {22, 200, grey},   {217, 200, grey},
        {2, 100, grey},    {1, 100, white},   {236, 42, grey},   {2, 222, grey},  // frame
        {60, 60, white},   {3, 43, white},    {10, 30, white},   {10, 230, white},
    };
    for (const Pixel &p : pixels) {
        EXPECT_EQ(GetPixel(dc, p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), penBefore);

    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
