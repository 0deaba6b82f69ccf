// The POI layer in the Map view's paint on a loaded map: nothing before the map is calibrated,
// the category's icon cell and the name at the calibrated position after; hidden while a
// reference point is picked.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "mapview/map_zoom.h"

#include "mapview/poi_records.h"
#include "shell/key_state.h"
#include "mapmodel/calibration.h"
#include "mapview/map_adoption.h"
#include "mapmodel/projection.h"
#include "mapview/poi_layer.h"
#include "tests/mapview/map_fixture.h"
#include "tests/mapview/poi_icon_shot.h"
#include "tests/views/test_canvas.h"
#include "tests/views/view_screen.h"

namespace {

class PoiLayer : public ::testing::TestWithParam<ScreenProfile> {
protected:
    void SetUp() override {
        screen_ = new ViewScreen(GetParam());
        ResetMapModelForShots(GetParam().dpi);
        mapModel.MapMode = MAP_MODE_LOADED;
        ASSERT_EQ(LoadPoiIcons(screen_->window()), 1);
        // Hamburg's harbour on a 400 x 300 map from 54 N 9 E to 53 N 11 E.
        PoiFile file;
        file.iconIndex = 17;
        PoiEntry e = {};
        e.latitude = 53.6;
        e.longitude = 9.6;
        std::swprintf(e.name, POI_TEXT_CHARS, L"Fischhaus");
        AppendPoiEntry(&file, e);
        Append(&poiFiles, std::move(file));
        ASSERT_EQ(AdoptMapImage(SolidImage(400, 300, 0xFFFFFF), screenMetrics.MapViewRect), 1);
    }
    void TearDown() override {
        Clear(&poiFiles);
        DeletePoiIcons();
        if (mapModel.MapImage) DeleteObject(mapModel.MapImage);
        mapModel.MapImage = nullptr;
        delete screen_;
    }
    void Calibrate() {
        calibration.ReferencePoints[0] = Ref(54, 9, 0, 0);
        calibration.ReferencePoints[1] = Ref(53, 11, 400, 300);
        mapModel.EnabledRefPointCount = 2;
        CalibrateAdoptedMap(screen_->window(), 1);
        ASSERT_EQ(calibration.Calibrated, 1);
    }
    POINT Where() {
        MapPoint target = {};
        const PointD v = MapImageToView(GeoToImage(53.6, 9.6, &target));
        return POINT{TruncToPixel(v.x), TruncToPixel(v.y)};
    }
    int IconPixelsShown(POINT p, int icon) { return PoiIconPixelsShown(*screen_, p, icon); }
    // The strip's blue, which the white map never shows.
    int BluePixels() {
        HDC strip = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(strip, poiIcons);
        const uint32_t blue = Pixel(GetPixel(strip, 16 * 17, 0));
        SelectObject(strip, old);
        DeleteDC(strip);
        EXPECT_NE(blue, 0xFFFFFFu);
        return screen_->Count(screen_->PaintArea(), blue);
    }
    ViewScreen *screen_ = nullptr;
};

TEST_P(PoiLayer, NothingIsDrawnOnAMapWithoutCalibration) {
    screen_->Paint();
    EXPECT_EQ(BluePixels(), 0);
    // The same map calibrated shows it: the layer was not merely switched off.
    Calibrate();
    screen_->Paint();
    EXPECT_GT(BluePixels(), 100);
}

TEST_P(PoiLayer, TheCalibratedMapShowsTheIconAndTheNameAtThePoint) {
    Calibrate();
    screen_->Paint();
    const POINT p = Where();
    EXPECT_EQ(IconPixelsShown(p, 17), 256);
    const int dark = screen_->Count(RECT{p.x + 9, p.y + 8 - PoiLabelFontHeight(screenMetrics.LayoutUnit) - 2, p.x + 80, p.y + 8}, 0x000000);
    EXPECT_GT(dark, 0);
}

TEST_P(PoiLayer, PickingAReferencePointHidesThePoints) {
    Calibrate();
    mapModel.RefPointPickMode = 1;
    screen_->Paint();
    mapModel.RefPointPickMode = 0;
    EXPECT_EQ(BluePixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, PoiLayer, ::testing::Values(kPortraitLow, kPortraitHigh),
                         [](const ::testing::TestParamInfo<ScreenProfile> &info) {
                             return std::string(info.param.dpi == 96 ? "Low" : "High");
                         });

// The layer's quick way (points off the clip passed over, covered parts left out) against
// drawing every point whole: the same pixels at every zoom and pan, over a patterned ground,
// with crowded and lone points, icon-only points, names with '&', two files, and both
// background modes.
class PoiLayerFastPath : public ::testing::TestWithParam<ScreenProfile> {
protected:
    void SetUp() override {
        screen_ = new ViewScreen(GetParam());
        ResetMapModelForShots(GetParam().dpi);
        mapModel.MapMode = MAP_MODE_WORLD;
        ASSERT_EQ(LoadPoiIcons(screen_->window()), 1);
        static const wchar_t *const names[] = {L"Point %d", L"", L"A&B %d", L"Weit draußen Nr. %d", L"x", L"&&%d"};
        for (int f = 0; f < 2; f++) {
            PoiFile file;
            file.iconIndex = f == 0 ? 17 : 4;
            for (int i = 0; i < 1500; i++) {
                PoiEntry e = {};
                const double u = (i * 0.6180339887 + f * 0.3), v = (i * 0.7548776662 + f * 0.1);
                // Half over the world, half crowded about 50 N 10 E; some exactly on top of another.
                const double su = u - static_cast<int>(u), sv = v - static_cast<int>(v);
                e.longitude = i % 2 ? -175 + 350 * su : 5 + 10 * su;
                e.latitude = i % 2 ? -85 + 170 * sv : 46 + 8 * sv;
                if (i % 7 == 0 && i > 0) {
                    const PoiEntry before = PoiEntryAt(&file, i - 1);
                    e.latitude = before.latitude;
                    e.longitude = before.longitude;
                }
                if (i % 5 != 1) std::swprintf(e.name, POI_TEXT_CHARS, names[i % 6], i);
                AppendPoiEntry(&file, e);
            }
            Append(&poiFiles, std::move(file));
        }
    }
    void TearDown() override {
        Clear(&poiFiles);
        DeletePoiIcons();
        delete screen_;
    }
    // The layer drawn by `draw` onto a striped frame clipped to the map area, as its pixels.
    std::vector<uint32_t> Drawn(void (*draw)(HWND, HDC, RECT, int), int bkMode) {
        const int w = screenMetrics.MapViewRect.right + 4, h = screenMetrics.MapViewRect.bottom + 4;
        uint32_t *bits = nullptr;
        HBITMAP frame = ColourImage(w, h, &bits);
        EXPECT_NE(frame, nullptr);
        if (!frame) return {};
        for (int k = 0; k < w * h; k++) bits[k] = (k % w) % 7 < 3 ? 0x80C080u : 0x204060u + static_cast<uint32_t>(k % 97);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, frame);
        IntersectClipRect(dc, screenMetrics.MapViewRect.left, screenMetrics.MapViewRect.top + screenMetrics.LayoutUnit, screenMetrics.MapViewRect.right, screenMetrics.MapViewRect.bottom);
        SetBkMode(dc, bkMode);
        SetTextColor(dc, RGB(10, 20, 30));
        SetBkColor(dc, RGB(250, 240, 200));
        draw(screen_->window(), dc, screenMetrics.MapViewRect, screenMetrics.LayoutUnit);
        std::vector<uint32_t> out(bits, bits + static_cast<size_t>(w) * h);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(frame);
        return out;
    }
    static size_t Differences(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
        size_t n = a.size() == b.size() ? 0 : 1;
        for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
        return n;
    }
    ViewScreen *screen_ = nullptr;
};

TEST_P(PoiLayerFastPath, DrawsThePixelsOfThePlainDrawingAtEveryZoomAndPan) {
    const std::vector<uint32_t> ground = Drawn([](HWND, HDC, RECT, int) {}, OPAQUE);
    struct Step {
        int zoomIn;     // steps in from the fitted world (added to the ones before)
        int panX, panY; // pixels the world moves
    };
    const Step steps[] = {{0, 0, 0}, {0, 37, -21}, {6, 0, 0}, {6, -150, 90}, {10, 5, 5}, {14, -2000, 800}, {4, 0, 0}};
    // The crowd about 50 N 10 E in the middle of the view, then zoomed and panned from there.
    const PointD crowd = ProjectToWorld(mapModel.WorldOrigin, 50, 10, mapModel.WorldScale);
    mapModel.WorldOrigin.viewX += screenMetrics.ViewCentre.x - crowd.x;
    mapModel.WorldOrigin.viewY += screenMetrics.ViewCentre.y - crowd.y;
    mapModel.WorldCentre.latitude = 50;
    mapModel.WorldCentre.longitude = 10;
    for (const Step &step : steps) {
        for (int i = 0; i < step.zoomIn; i++) {
            ++mapModel.WorldZoomSteps;
            keyState.zoomRequest = ZOOM_IN;
            ApplyPendingZoom(screenMetrics.MapViewRect);
        }
        mapModel.WorldOrigin.viewX += step.panX;
        mapModel.WorldOrigin.viewY += step.panY;
        for (int mode : {OPAQUE, TRANSPARENT}) {
            SCOPED_TRACE(testing::Message() << "zoom " << mapModel.WorldZoomSteps << " pan " << step.panX << ","
                                            << step.panY << (mode == OPAQUE ? " opaque" : " transparent"));
            const std::vector<uint32_t> plain = Drawn(DrawPoisPlainly, mode);
            const std::vector<uint32_t> quick = Drawn(DrawPois, mode);
            EXPECT_EQ(Differences(plain, quick), 0u);
            if (step.panX > -2000) {
                EXPECT_GT(Differences(plain, ground), 500u);  // points were drawn
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PoiLayerFastPath, ::testing::Values(kPortraitLow, kPortraitHigh),
                         [](const ::testing::TestParamInfo<ScreenProfile> &info) {
                             return std::string(info.param.dpi == 96 ? "Low" : "High");
                         });

}  // namespace
