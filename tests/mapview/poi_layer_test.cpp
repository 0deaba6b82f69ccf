// The POI layer in the Map view's paint on a loaded map: nothing before the map is calibrated,
// the category's icon cell and the name at the calibrated position after; hidden while a
// reference point is picked.
#include <gtest/gtest.h>

#include <utility>

#include "app/global_objects.h"
#include "app/key_state.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_adoption.h"
#include "mapmodel/projection.h"
#include "mapview/poi_layer.h"
#include "tests/mapview/map_fixture.h"
#include "tests/views/test_canvas.h"
#include "tests/views/view_screen.h"

namespace {

class PoiLayer : public ::testing::TestWithParam<ScreenProfile> {
protected:
    void SetUp() override {
        screen_ = new ViewScreen(GetParam());
        ResetMapModelForShots(GetParam().dpi);
        MapMode = MAP_MODE_LOADED;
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
        ASSERT_EQ(AdoptMapImage(SolidImage(400, 300, 0xFFFFFF), MapViewRect), 1);
    }
    void TearDown() override {
        Clear(&poiFiles);
        DeletePoiIcons();
        if (MapImage) DeleteObject(MapImage);
        MapImage = nullptr;
        delete screen_;
    }
    void Calibrate() {
        ReferencePoints[0] = Ref(54, 9, 0, 0);
        ReferencePoints[1] = Ref(53, 11, 400, 300);
        EnabledRefPointCount = 2;
        CalibrateAdoptedMap(screen_->window(), 1);
        ASSERT_EQ(Calibrated, 1);
    }
    POINT Where() {
        MapPoint target = {};
        const PointD v = MapImageToView(GeoToImage(53.6, 9.6, &target));
        return POINT{TruncToPixel(v.x), TruncToPixel(v.y)};
    }
    // Pixels of the strip's cell `icon` that the screen shows at (x - 8, y - 8) unchanged.
    int IconPixelsShown(POINT p, int icon) {
        HDC strip = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(strip, poiIcons);
        int same = 0;
        for (int j = 0; j < 16; j++)
            for (int i = 0; i < 16; i++)
                same += screen_->At(p.x - 8 + i, p.y - 8 + j) == Pixel(GetPixel(strip, 16 * icon + i, j));
        SelectObject(strip, old);
        DeleteDC(strip);
        return same;
    }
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
    const int dark = screen_->Count(RECT{p.x + 9, p.y + 8 - PoiLabelFontHeight(LayoutUnit) - 2, p.x + 80, p.y + 8}, 0x000000);
    EXPECT_GT(dark, 0);
}

TEST_P(PoiLayer, PickingAReferencePointHidesThePoints) {
    Calibrate();
    RefPointPickMode = 1;
    screen_->Paint();
    RefPointPickMode = 0;
    EXPECT_EQ(BluePixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, PoiLayer, ::testing::Values(kPortraitLow, kPortraitHigh),
                         [](const ::testing::TestParamInfo<ScreenProfile> &info) {
                             return std::string(info.param.dpi == 96 ? "Low" : "High");
                         });

}  // namespace
