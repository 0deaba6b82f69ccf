// Shots of the Satellite graph at both resolutions, portrait and landscape: dots where the
// projection puts them in their SNR colours, the PRN labels, the legend, the alternating draw
// order, the count and the twelve-entry limit, and bad GSV values kept inside the plot.
#include <gtest/gtest.h>

#include <cmath>

#include "view_screen.h"
#include "views/satellite_layout.h"
#include "views/satellite_view.h"
#include "views/snr_colour.h"
#include "views/status_icons.h"
#include "shell/view_font.h"

namespace {

SIZE Measure(const wchar_t *text, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, height, 400, &previous);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    ReleaseViewFont(dc, font, previous);
    DeleteDC(dc);
    return size;
}

struct Sat {
    const char *prn, *elevation, *azimuth, *snr;
};

class SatelliteShot : public ::testing::TestWithParam<ScreenProfile> {
protected:
    void SetUp() override {
        screen_ = std::make_unique<ViewScreen>(GetParam());
        ViewId = VIEW_SATELLITE;
        satelliteViewOrder = 0;
        x_ = viewGeometry.skyPlot.x;
        y_ = viewGeometry.skyPlot.y;
        d_ = viewGeometry.skyPlot.radius;
        const SIZE label = Measure(L"09", 11 * screenMetrics.LayoutUnit / 15);
        r_ = SatelliteDotRadius(label.cx, label.cy);
    }
    void Show(const char *inView, std::initializer_list<Sat> sats) {
        GpsFix *fix = LinkFix();
        SetField(fix->satellitesInView, inView);
        int i = 0;
        for (const Sat &s : sats) {
            SetField(fix->satellites[i].prn, s.prn);
            SetField(fix->satellites[i].elevation, s.elevation);
            SetField(fix->satellites[i].azimuth, s.azimuth);
            SetField(fix->satellites[i].snr, s.snr);
            i++;
        }
        screen_->Paint();
    }
    POINT At(double elevation, double azimuth) const { return SkyPlotPosition(x_, y_, d_, elevation, azimuth); }
    RECT DotBox(POINT c) const { return ClipToScreen(RECT{c.x - r_, c.y - r_, c.x + r_, c.y + r_}); }
    // Pixels of a colour in the dot about c: a filled dot is mostly its colour.
    int InDot(POINT c, uint32_t colour) const { return screen_->Count(DotBox(c), colour); }
    int DiscArea() const { return static_cast<int>(3.14159 * r_ * r_); }

    std::unique_ptr<ViewScreen> screen_;
    int x_ = 0, y_ = 0, d_ = 0, r_ = 0;
};

TEST_P(SatelliteShot, ZenithOnTheCentreOverTheNinetyAndTheHorizonWestOnTheRim) {
    Show("02", {{"12", "90", "000", "45"}, {"31", "00", "270", "35"}});
    const uint32_t teal = Pixel(SnrClassColour(SNR_TEAL)), green = Pixel(SnrClassColour(SNR_GREEN));
    // The zenith dot hides the "90" label under it: the teal disc less its white PRN.
    EXPECT_GT(InDot(POINT{x_, y_}, teal), DiscArea() / 2);
    EXPECT_EQ(screen_->At(x_, y_ - r_ + 2), teal);
    EXPECT_EQ(screen_->At(x_ - r_ + 2, y_ - 2), teal);
    // Elevation 0, azimuth 270: centred on the rim's left end.
    EXPECT_EQ(At(0, 270).x, x_ - d_);
    EXPECT_GT(InDot(POINT{x_ - d_, y_}, green), DiscArea() / 2);
    EXPECT_EQ(screen_->At(x_ - d_ - r_ + 2, y_ - 2), green);
    EXPECT_EQ(screen_->At(x_ - d_ + r_ - 2, y_ + 2), green);
    // White PRN text on the tracked dots.
    EXPECT_GT(screen_->Count(DotBox(POINT{x_, y_}), kWhitePixel), 0);
}

TEST_P(SatelliteShot, UntrackedSatelliteIsAWhiteDotWithABlackOutlineAndABlackPrn) {
    Show("01", {{"7", "45", "135", "00"}});
    const POINT c = At(45, 135);
    // Outline on the dot's left and top edges, white between it and the label.
    EXPECT_EQ(screen_->At(c.x - r_, c.y), kBlackPixel);
    EXPECT_EQ(screen_->At(c.x, c.y - r_), kBlackPixel);
    EXPECT_EQ(screen_->At(c.x - r_ + 2, c.y), kWhitePixel);
    EXPECT_EQ(screen_->At(c.x, c.y - r_ + 2), kWhitePixel);
    // A dark "7" inside; an empty SNR draws the same.
    const RECT label = PrnLabelBox(c, 2, 2);
    const RECT inner = {c.x - r_ / 2, c.y - r_ / 2, c.x + r_ / 2, c.y + r_ / 2};
    EXPECT_GT(screen_->Count(inner, kBlackPixel), 0) << label.left;
    const int ink = screen_->CountNot(inner, kWhitePixel);
    Show("01", {{"7", "45", "135", ""}});
    EXPECT_EQ(screen_->CountNot(inner, kWhitePixel), ink);
    EXPECT_EQ(screen_->At(c.x - r_, c.y), kBlackPixel);
}

TEST_P(SatelliteShot, EachSnrClassInItsColourWhereTheProjectionPutsIt) {
    struct Case {
        const char *snr, *azimuth;
        SnrClass snrClass;
    } cases[] = {
        {"05", "020", SNR_RED}, {"15", "080", SNR_ORANGE}, {"25", "140", SNR_YELLOW},
        {"35", "200", SNR_GREEN}, {"45", "260", SNR_TEAL}, {"55", "320", SNR_BLUE},
    };
    GpsFix *fix = LinkFix();
    SetField(fix->satellitesInView, "06");
    for (int i = 0; i < 6; i++) {
        SetField(fix->satellites[i].prn, "");
        SetField(fix->satellites[i].elevation, "40");
        SetField(fix->satellites[i].azimuth, cases[i].azimuth);
        SetField(fix->satellites[i].snr, cases[i].snr);
    }
    screen_->Paint();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.snr);
        const POINT at = At(40, std::atof(c.azimuth));
        const uint32_t colour = Pixel(SnrClassColour(c.snrClass));
        EXPECT_EQ(screen_->At(at.x, at.y), colour);
        EXPECT_GT(InDot(at, colour), DiscArea() * 3 / 4);
    }
}

TEST_P(SatelliteShot, LegendSegmentsInTheScaleColours) {
    Show("00", {});
    const int u = screenMetrics.LayoutUnit;
    const SIZE snr = Measure(L"SNR", 11 * u / 15);
    const int h = Measure(L"0", 11 * u / 15).cy;
    const SnrLegend legend = SnrLegendFor(viewRect, u, snr.cx, h);
    const SnrClass classes[LEGEND_SEGMENTS] = {SNR_RED, SNR_ORANGE, SNR_YELLOW, SNR_GREEN, SNR_TEAL, SNR_BLUE};
    for (int i = 0; i < LEGEND_SEGMENTS; i++) {
        const RECT &s = legend.segment[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(screen_->Count(s, Pixel(SnrClassColour(classes[i]))), (s.right - s.left) * (s.bottom - s.top));
        EXPECT_NE(screen_->At(s.left + 1, s.top - 1), Pixel(SnrClassColour(classes[i])));
    }
    // The blue one reaches u/3 short of the right edge and is about twice as wide.
    EXPECT_EQ(legend.segment[5].right, viewRect.right - u / 3);
    EXPECT_GT(legend.segment[5].right - legend.segment[5].left, 3 * legend.g / 2);
}

TEST_P(SatelliteShot, TwoSatellitesAtOnePlaceSwapWhichIsOnTop) {
    const uint32_t red = Pixel(SnrClassColour(SNR_RED)), teal = Pixel(SnrClassColour(SNR_TEAL));
    const POINT c = At(50, 300);
    const POINT probe = {c.x, c.y - r_ + 2};
    uint32_t seen[4];
    for (uint32_t &s : seen) {
        Show("02", {{"", "50", "300", "08"}, {"", "50", "300", "44"}});
        s = screen_->At(probe.x, probe.y);
    }
    EXPECT_EQ(seen[0], teal);  // ascending first: the second entry ends on top
    EXPECT_EQ(seen[1], red);
    EXPECT_EQ(seen[2], teal);
    EXPECT_EQ(seen[3], red);
}

TEST_P(SatelliteShot, FourteenInViewDrawsTheTwelveStored) {
    GpsFix *fix = LinkFix();
    for (int i = 0; i < 12; i++) {
        char azimuth[8];
        std::snprintf(azimuth, sizeof azimuth, "%03d", i * 30);
        SetField(fix->satellites[i].prn, "");
        SetField(fix->satellites[i].elevation, "20");
        SetField(fix->satellites[i].azimuth, azimuth);
        SetField(fix->satellites[i].snr, "45");
    }
    const uint32_t teal = Pixel(SnrClassColour(SNR_TEAL));
    const RECT plot = ClipToScreen(RECT{x_ - d_ - r_, y_ - d_ - r_, x_ + d_ + r_, y_ + d_ + r_});
    SetField(fix->satellitesInView, "12");
    screen_->Paint();
    const int twelve = screen_->Count(plot, teal);
    for (int i = 0; i < 12; i++) EXPECT_EQ(screen_->At(At(20, i * 30).x, At(20, i * 30).y), teal) << i;
    SetField(fix->satellitesInView, "14");
    screen_->Paint();
    EXPECT_EQ(screen_->Count(plot, teal), twelve);
}

TEST_P(SatelliteShot, NoneInViewShowsThePlotLegendAndCountZeroWithoutDots) {
    Show("00", {{"05", "45", "045", "45"}});  // a stale entry beyond the count is not drawn
    const int u = screenMetrics.LayoutUnit;
    const uint32_t grey30 = Pixel(kRing30Fill), grey60 = Pixel(kRing60Fill);
    // Rings: white outer band, then the two greys, outlines black on the vertical axis.
    const SkyRings rings = SkyRingsFor(d_, u);
    EXPECT_EQ(screen_->At(x_ - 2, y_ - (d_ + rings.r30) / 2), kWhitePixel);
    EXPECT_EQ(screen_->At(x_ - 2, y_ - (rings.r30 + rings.r60) / 2), grey30);
    EXPECT_EQ(screen_->At(x_ - 2, y_ - rings.r60 / 2), grey60);
    EXPECT_EQ(screen_->At(x_, y_ - d_ / 2), kBlackPixel);  // the crosshair
    EXPECT_EQ(screen_->At(x_ - d_ / 2, y_), kBlackPixel);
    for (SnrClass c : {SNR_RED, SNR_ORANGE, SNR_YELLOW, SNR_GREEN, SNR_TEAL, SNR_BLUE})
        EXPECT_EQ(screen_->Count(ClipToScreen(RECT{x_ - d_, y_ - d_, x_ + d_, y_ + d_}), Pixel(SnrClassColour(c))), 0);
    // The count in its grey at the top left, as wide as "Sat. View: 0".
    const SIZE count = Measure(L"Sat. View: 0", 14 * u / 15);
    const RECT text = {viewRect.left + u / 3, viewRect.top + u / 4, viewRect.left + u / 3 + count.cx,
                       viewRect.top + u / 4 + count.cy};
    EXPECT_GT(screen_->Count(text, Pixel(kSatelliteCountColour)), 0);
    EXPECT_EQ(screen_->CountNot(RECT{text.right, text.top, text.right + u / 2, text.bottom}, kWhitePixel), 0);
    // Status icons down the right side: crossed connection, then the logger.
    const int I = viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx;
    const int iconX = viewRect.right - u / 3 - I;
    for (int j = 0; j < I; j++) {
        const uint32_t source = BitmapPixel(viewBitmaps[VIEW_BITMAP_STATUS_ICONS].handle, ICON_CELL_DISCONNECTED * I + j, j);
        EXPECT_EQ(screen_->At(iconX + j, viewRect.top + u / 3 + j), source == 0xFF00FF ? kWhitePixel : source);
        const uint32_t logger = BitmapPixel(viewBitmaps[VIEW_BITMAP_STATUS_ICONS].handle, ICON_CELL_LOGGER_OFF * I + j, j);
        EXPECT_EQ(screen_->At(iconX + j, viewRect.top + u / 3 + u / 5 + I + j),
                  logger == 0xFF00FF ? kWhitePixel : logger);
    }
}

TEST_P(SatelliteShot, BadGsvValuesStayInsideThePlot) {
    // The same picture outside the plot with bad values as with three dots on the north rim
    // (the strip's mini sky plot aside, which draws them too).
    const RECT area = viewRect;
    Show("03", {{"01", "", "", "30"}, {"02", "", "", "30"}, {"03", "", "", "30"}});
    std::vector<uint32_t> reference;
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++) reference.push_back(screen_->At(x, y));
    Show("03", {{"01", "95", "045", "30"}, {"02", "30", "-120", "200"}, {"03", "-9999", "99999", "-5"}});
    const double reach = d_ + r_ + 2;
    int changedOutside = 0, i = 0;
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++, i++)
            if (std::hypot(x - x_, y - y_) > reach && screen_->At(x, y) != reference[i]) changedOutside++;
    EXPECT_EQ(changedOutside, 0);
    // An SNR of 200 has no class: drawn like an untracked satellite, outlined.
    const POINT c = At(30, -120);
    EXPECT_EQ(screen_->At(c.x - r_, c.y), kBlackPixel);
    EXPECT_EQ(screen_->At(c.x, c.y - r_ + 2), kWhitePixel);
}

INSTANTIATE_TEST_SUITE_P(Screens, SatelliteShot, ::testing::ValuesIn(kAllProfiles),
                         [](const ::testing::TestParamInfo<ScreenProfile> &info) {
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
