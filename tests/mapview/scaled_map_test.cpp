// The loaded map drawn from its kept stretched copy: the same pixels as stretching the whole image
// onto the frame, for boxes of odd sizes, smaller and larger than the image, partly off the frame,
// and panned at one size; a new image or a new size shows in the very next paint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "mapmodel/calibration.h"
#include "mapview/map_adoption.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapview/map_image_layer.h"
#include "mapview/scaled_map.h"
#include "platform/gdi.h"
#include "tests/mapview/map_fixture.h"
#include "tests/views/test_canvas.h"

namespace {

constexpr int kFrameWidth = 160, kFrameHeight = 200;
constexpr RECT kFrame = {0, 0, kFrameWidth, kFrameHeight};

// A 32-bit image whose every pixel differs from its neighbours, so a column or row taken from
// the wrong place shows.
HBITMAP PatternImage(int width, int height, uint32_t seed) {
    uint32_t *p = nullptr;
    HBITMAP bitmap = ColourImage(width, height, &p);
    if (!bitmap) return nullptr;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            p[y * width + x] = (static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u ^ seed) & 0xFFFFFF;
    return bitmap;
}

struct Box {
    double x, y, w, h;
};

class ScaledMap : public ::testing::Test {
protected:
    void SetUp() override {
        screenMetrics.MapViewRect = kFrame;
        screenMetrics.ViewCentre = PointD{kFrameWidth / 2.0, kFrameHeight / 2.0};
    }
    void TearDown() override {
        ForgetScaledMap();
        if (mapModel.MapImage) DeleteObject(mapModel.MapImage);
        mapModel.MapImage = nullptr;
        mapModel.MapMode = MAP_MODE_OTHER_VIEW;
    }
    void Adopt(HBITMAP image) {
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(AdoptMapImage(image, screenMetrics.MapViewRect), 1);
        mapModel.MapMode = MAP_MODE_LOADED;
    }
    static void Place(const Box &b) {
        mapModel.MapCornerTopLeft.viewX = b.x;
        mapModel.MapCornerTopLeft.viewY = b.y;
        mapModel.MapCornerBottomRight.viewX = b.x + b.w;
        mapModel.MapCornerBottomRight.viewY = b.y + b.h;
    }
    // The map layer as the paint draws it.
    static void DrawLayer(Canvas &canvas) {
        HDC image = CreateCompatibleDC(canvas.dc());
        HGDIOBJ previous = SelectObject(image, mapModel.MapImage);
        DrawMapImageLayer(canvas.dc(), image, kFrame, 15);
        SelectObject(image, previous);
        DeleteDC(image);
    }
    // The whole image stretched straight onto the box, as without a kept copy.
    static void DrawDirect(Canvas &canvas, const Box &b) {
        HDC image = CreateCompatibleDC(canvas.dc());
        HGDIOBJ previous = SelectObject(image, mapModel.MapImage);
        StretchBlt(canvas.dc(), TruncToPixel(b.x), TruncToPixel(b.y), TruncToPixel(std::trunc(b.w)),
                   TruncToPixel(std::trunc(b.h)), image, 0, 0, mapModel.MapImageSize.cx, mapModel.MapImageSize.cy, SRCCOPY);
        SelectObject(image, previous);
        DeleteDC(image);
    }
    // The first pixel where the two differ, or "" when none does.
    static std::string FirstDifference(const Canvas &a, const Canvas &b) {
        for (int y = 0; y < kFrameHeight; y++)
            for (int x = 0; x < kFrameWidth; x++)
                if (a.At(x, y) != b.At(x, y))
                    return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.At(x, y)) + " vs " +
                           std::to_string(b.At(x, y));
        return "";
    }
};

TEST_F(ScaledMap, KeptCopyGivesTheDirectStretchsPixelsAtEveryZoomAndPan) {
    Adopt(PatternImage(301, 187, 0x5A5A5A));
    const struct {
        const char *name;
        Box box;
    } cases[] = {
        {"shrunk, inside", {10.6, 7.2, 97.9, 61.4}},
        {"shrunk, off the left and top", {-40.3, -25.8, 151.2, 133.7}},
        {"enlarged, off the right and bottom", {30.5, 44.1, 240.3, 170.8}},
        {"enlarged, off every side", {-61.7, -33.2, 297.6, 293.1}},
        {"a few pixels", {50, 60, 3.9, 2.2}},
        {"one row", {-5.5, 100.5, 171.0, 1.0}},
    };
    for (const auto &c : cases) {
        // The second and third paints move the map at the same size, as following the fix does.
        const Box pans[] = {c.box, {c.box.x + 17, c.box.y - 9, c.box.w, c.box.h}, {c.box.x - 23.5, c.box.y + 31.25, c.box.w, c.box.h}};
        for (const Box &b : pans) {
            Canvas kept(kFrameWidth, kFrameHeight), direct(kFrameWidth, kFrameHeight);
            Place(b);
            DrawLayer(kept);
            DrawDirect(direct, b);
            EXPECT_EQ(FirstDifference(kept, direct), "") << c.name << " at " << b.x << "," << b.y;
            EXPECT_EQ(ScaledMapPixelsKept(), static_cast<int64_t>(std::trunc(b.w)) * static_cast<int64_t>(std::trunc(b.h)))
                << c.name << ": drawn from a kept copy";
        }
    }
}

TEST_F(ScaledMap, LargerThanItsBoundIsStretchedDirectlyAndKeepsNothing) {
    Adopt(PatternImage(301, 187, 0x123456));
    // Four frames' worth of pixels is the most kept; beyond it the stretch goes as before.
    const Box large = {-400.5, -300.5, 900.0, 600.0};
    ASSERT_GT(900 * 600, ScaledMapMostPixels(int64_t{kFrameWidth} * kFrameHeight));
    Canvas layer(kFrameWidth, kFrameHeight), direct(kFrameWidth, kFrameHeight);
    Place(large);
    DrawLayer(layer);
    DrawDirect(direct, large);
    EXPECT_EQ(FirstDifference(layer, direct), "");
    EXPECT_EQ(ScaledMapPixelsKept(), 0);
    EXPECT_LE(ScaledMapMostPixels(int64_t{4000} * 4000) * 4, 8 << 20) << "at most 8 MB on any frame";
}

TEST_F(ScaledMap, NewImageOrNewSizeShowsInTheNextPaint) {
    Adopt(PatternImage(240, 160, 0x00FF00));
    const Box box = {12.3, 20.7, 120.6, 80.2};
    Place(box);
    Canvas first(kFrameWidth, kFrameHeight);
    DrawLayer(first);
    ASSERT_GT(ScaledMapPixelsKept(), 0);

    // Another image of the same size, its handle possibly where the old one's was.
    DeleteObject(mapModel.MapImage);
    mapModel.MapImage = nullptr;
    Adopt(PatternImage(240, 160, 0xFF0000));
    Place(box);
    Canvas second(kFrameWidth, kFrameHeight), direct(kFrameWidth, kFrameHeight);
    DrawLayer(second);
    DrawDirect(direct, box);
    EXPECT_EQ(FirstDifference(second, direct), "") << "the new image";
    EXPECT_NE(first.At(50, 50), second.At(50, 50));

    // A zoom: the same corner, a larger size.
    const Box zoomed = {12.3, 20.7, 180.9, 120.3};
    Place(zoomed);
    Canvas third(kFrameWidth, kFrameHeight), direct3(kFrameWidth, kFrameHeight);
    DrawLayer(third);
    DrawDirect(direct3, zoomed);
    EXPECT_EQ(FirstDifference(third, direct3), "") << "the new size";
    EXPECT_EQ(ScaledMapPixelsKept(), int64_t{180} * 120);
}

}  // namespace
