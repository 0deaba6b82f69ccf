// Shots of the GPS Info view: the world dot where the position puts it, the signal bars, the
// status icons with the blink, and a plain white screen for a view id without a view.
#include <gtest/gtest.h>

#include "view_screen.h"
#include "views/gps_info_view.h"
#include "views/status_icons.h"
#include "shell/view_font.h"
#include "views/view_text.h"

namespace {

int TextHeight(const wchar_t *text, int height, int weight) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, height, weight, &previous);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    ReleaseViewFont(dc, font, previous);
    DeleteDC(dc);
    return size.cy;
}

// Top of the view's lower block: below the position lines, the altitude line and the date line.
int LowerBlockTop() {
    const int u = screenMetrics.LayoutUnit, T = viewRect.top;
    const int h = TextHeight(L"E 000\u00b000.0000'", 8 * u / 7, 700);
    const int h2 = TextHeight(L"Alt 0.00 m   Speed 0.00 km/h", u - 1, 400);
    const int h3 = TextHeight(L"- - / - - / - -    - - : - - : - -", u - 1, 400);
    const int y3 = T + (2 * u) / 5 + 2 * h + 1 + h2 + u / 5 + 1;
    return y3 + h3 + u / 5 + 1;
}

// Bounding box of the pixels of one colour inside a rectangle.
RECT InkOf(const ViewScreen &screen, RECT r, uint32_t colour) {
    RECT box = {1 << 20, 1 << 20, -1, -1};
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++)
            if (screen.At(x, y) == colour) {
                box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

class GpsInfoShot : public ::testing::TestWithParam<ScreenProfile> {};

TEST_P(GpsInfoShot, WorldDotWherePositionPutsIt) {
    ViewScreen screen(GetParam());
    const int u = screenMetrics.LayoutUnit;
    const SIZE picture = WorldPictureExtent(GetParam().dpi, GetParam().dpi);
    const int mapX = viewRect.left + u / 3, mapY = LowerBlockTop() + u / 3;
    const RECT around = ClipToScreen(RECT{mapX - u, mapY - u, mapX + picture.cx + u, mapY + picture.cy + u});
    struct Case {
        double latitude, longitude;
        int dx, dy;  // of a 91 x 52 picture; scaled below for 192 dpi
    } cases[] = {
        {53.5, 10.0, 48, 8},
        {85.0, 180.0, 91, 0},     // beyond 80 north: the top edge; 180: the right edge
        {-33.5, -70.6, 27, 36},
    };
    SetStandInLink(1, 1);
    for (const Case &c : cases) {
        mapModel.FixOnWorld.latitude = c.latitude;
        mapModel.FixOnWorld.longitude = c.longitude;
        const POINT offset = WorldDotOffset(c.latitude, c.longitude, picture.cx, picture.cy);
        if (picture.cx == 91) {
            EXPECT_EQ(offset.x, c.dx);
            EXPECT_EQ(offset.y, c.dy);
        }
        screen.Paint();
        const RECT dot = InkOf(screen, around, 0xFF0000);
        SCOPED_TRACE(std::to_string(c.latitude) + "," + std::to_string(c.longitude));
        ASSERT_GE(dot.right, 0) << "no dot";
        EXPECT_EQ((dot.left + dot.right) / 2, mapX + offset.x);
        EXPECT_EQ((dot.top + dot.bottom) / 2, mapY + offset.y);
        EXPECT_LE(dot.right - dot.left, 2 * (u / 5));
    }
    // No dot without a valid fix, nor while stopped.
    SetStandInLink(1, 0);
    screen.Paint();
    EXPECT_EQ(screen.Count(around, 0xFF0000), 0);
    SetStandInLink(0, 0);
    screen.Paint();
    EXPECT_EQ(screen.Count(around, 0xFF0000), 0);
}

TEST_P(GpsInfoShot, SignalBarsBySnr) {
    ViewScreen screen(GetParam());
    const int u = screenMetrics.LayoutUnit, R = viewRect.right, B = viewRect.bottom;
    const int tw = WorldPictureExtent(GetParam().dpi, GetParam().dpi).cx;
    const int X0 = viewRect.left + tw + u / 3 + u / 2;
    const int left = X0 + (R - u / 3 - X0 - 4 * u) / 2;
    const int baseline = B - 6 * u / 5;
    auto columnRun = [&](int k, uint32_t colour) {
        // Consecutive pixels of the colour upward from the baseline in bar k's middle column.
        const int x = left + (k * u) / 3;
        int n = 0;
        for (int y = baseline; y > baseline - 3 * u && screen.At(x, y) == colour; y--) n++;
        return n;
    };
    const int d = ((7 * u) / 5) / 7;

    // Stopped: twelve short black bars.
    screen.Paint();
    for (int k = 0; k < 12; k++) {
        EXPECT_GE(columnRun(k, kBlackPixel), u / 10) << k;
        EXPECT_LE(columnRun(k, kBlackPixel), u / 10 + 1) << k;
    }

    // Running: each bar by its entry's SNR, in table order.
    SetStandInLink(1, 1);
    const char *snr[12] = {"45", "", "05", "60", "15", "25", "35", "00", "", "", "", ""};
    for (int k = 0; k < 12; k++) SetField(LinkFix()->satellites[k].snr, snr[k]);
    screen.Paint();
    struct Bar {
        int k;
        uint32_t colour;
        int height;
    } bars[] = {
        {0, 0x00CCCC, 6 * d}, {1, kBlackPixel, d}, {2, 0xFF0000, 2 * d}, {3, 0x0066FF, (7 * u) / 5},
        {4, 0xFF9900, 3 * d}, {5, 0xFFFF00, 4 * d}, {6, 0x66CC00, 5 * d}, {7, kBlackPixel, d}, {11, kBlackPixel, d},
    };
    for (const Bar &b : bars) {
        const int run = columnRun(b.k, b.colour);
        EXPECT_GE(run, b.height) << "bar " << b.k;
        EXPECT_LE(run, b.height + 1) << "bar " << b.k;
    }
}

TEST_P(GpsInfoShot, ConnectionIconBlinksWithoutFixAndIsCrossedWhenStopped) {
    ViewScreen screen(GetParam());
    const int u = screenMetrics.LayoutUnit, I = viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx;
    const int x = viewRect.right - u / 3 - u / 5 - 2 * I, y = viewRect.top + u / 3;
    const RECT icon = {x, y, x + I, y + I};
    // The screen shows cell `cell` of the strip exactly, magenta left white.
    auto showsCell = [&](int cell, int atX) {
        for (int j = 0; j < I; j++)
            for (int i = 0; i < I; i++) {
                const uint32_t source = BitmapPixel(viewBitmaps[VIEW_BITMAP_STATUS_ICONS].handle, cell * I + i, j);
                const uint32_t expected = source == 0xFF00FF ? kWhitePixel : source;
                if (screen.At(atX + i, y + j) != expected) return false;
            }
        return true;
    };

    screen.Paint();
    EXPECT_TRUE(showsCell(ICON_CELL_DISCONNECTED, x));

    // Running without a valid fix: on and off with the blink phase.
    SetStandInLink(1, 0);
    for (int phase : {1, 0, 1, 0}) {
        blinkPhase = phase;
        screen.Paint();
        if (phase) {
            EXPECT_TRUE(showsCell(ICON_CELL_CONNECTED, x));
        } else {
            EXPECT_EQ(screen.CountNot(icon, kWhitePixel), 0);
        }
    }
    // A valid fix holds it on whatever the phase.
    SetStandInLink(1, 1);
    blinkPhase = 0;
    screen.Paint();
    EXPECT_TRUE(showsCell(ICON_CELL_CONNECTED, x));

    // Stopped again: crossed, steadily.
    SetStandInLink(0, 0);
    for (int phase : {0, 1}) {
        blinkPhase = phase;
        screen.Paint();
        EXPECT_TRUE(showsCell(ICON_CELL_DISCONNECTED, x));
    }

    // The logger icon beside it.
    const int loggerX = viewRect.right - u / 3 - I;
    EXPECT_TRUE(showsCell(ICON_CELL_LOGGER_OFF, loggerX));
    settings.trackLoggerEnabled = 1;
    screen.Paint();
    EXPECT_TRUE(showsCell(ICON_CELL_LOGGER_ON, loggerX));
}

TEST_P(GpsInfoShot, RulesUnderThePositionAltitudeAndDateLines) {
    ViewScreen screen(GetParam());
    screen.Paint();
    const int u = screenMetrics.LayoutUnit, L = viewRect.left, T = viewRect.top, R = viewRect.right;
    const int x0 = L + u / 5 + u / 3;
    const int h = TextHeight(L"E 000\u00b000.0000'", 8 * u / 7, 700);
    const int h2 = TextHeight(L"Alt 0.00 m   Speed 0.00 km/h", u - 1, 400);
    const int y3 = T + (2 * u) / 5 + 2 * h + 1 + h2 + u / 5 + 1;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, u - 1, 400, &previous);
    const wchar_t *placeholder = L"- - / - - / - -    - - : - - : - -";
    SIZE date = {0, 0};
    GetTextExtentPoint32W(dc, placeholder, static_cast<int>(wcslen(placeholder)), &date);
    ReleaseViewFont(dc, font, previous);
    DeleteDC(dc);
    struct Rule {
        const char *name;
        int y, x1, x2;
    } rules[] = {
        {"under the position", T + (2 * u) / 5 + 2 * h - 1, L + u / 3, R - u / 3},
        {"under the altitude and speed", y3 - 2, L + u / 3, R - u / 3},
        {"under the date, as long as it", y3 + date.cy + u / 5 - 1, L + u / 3, x0 + date.cx},
    };
    for (const Rule &r : rules) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(screen.Count(RECT{r.x1, r.y, r.x2, r.y + 1}, kBlackPixel), r.x2 - r.x1) << "row " << r.y;
        // A line ends just before its end point.
        EXPECT_EQ(screen.At(r.x1 - 1, r.y), kWhitePixel);
        EXPECT_EQ(screen.At(r.x2, r.y), kWhitePixel);
    }
}

// The widest English date, a Wednesday in September, with the time: the first form whose line
// ends inside the right margin, drawn whole, nothing of it beyond the margin.
TEST_P(GpsInfoShot, TheDateLineEndsInsideTheView) {
    ViewScreen screen(GetParam());
    SYSTEMTIME calendar{2007, 9, 3, 26, 23, 32, 14, 0};
    FILETIME fileTime;
    ASSERT_TRUE(SystemTimeToFileTime(&calendar, &fileTime));
    LinkFix()->localTime = (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    SetStandInLink(1, 1);
    clockRunning = 1;
    screen.Paint();

    const int u = screenMetrics.LayoutUnit, L = viewRect.left, T = viewRect.top, R = viewRect.right;
    const int x0 = L + u / 5 + u / 3, room = R - u / 3 - x0;
    const int h = TextHeight(L"E 000\u00b000.0000'", 8 * u / 7, 700);
    const int h2 = TextHeight(L"Alt 0.00 m   Speed 0.00 km/h", u - 1, 400);
    const int y3 = T + (2 * u) / 5 + 2 * h + 1 + h2 + u / 5 + 1;
    const int h3 = TextHeight(L"- - / - - / - -    - - : - - : - -", u - 1, 400);

    // The three lines and their widths in the view's font.
    wchar_t lines[DATE_FORM_COUNT][128];
    int widths[DATE_FORM_COUNT];
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, u - 1, 400, &previous);
    for (int form = 0; form < DATE_FORM_COUNT; form++) {
        FormatDateTimeLine(1, LinkFix()->localTime, static_cast<DateForm>(form), lines[form], 128);
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, lines[form], static_cast<int>(wcslen(lines[form])), &size);
        widths[form] = size.cx;
    }
    ReleaseViewFont(dc, font, previous);
    DeleteDC(dc);
    EXPECT_STREQ(lines[DATE_FORM_LONG], L"Wednesday, September 26, 2007  11:32:14 PM");

    // The rule under the date is as long as the line drawn: it names the form.
    const int ruleY = y3 + h3 + u / 5 - 1;
    int ruleEnd = L + u / 3;
    while (ruleEnd < PlatformScreenWidth() && screen.At(ruleEnd, ruleY) == kBlackPixel) ruleEnd++;
    int drawn = -1;
    for (int form = 0; form < DATE_FORM_COUNT; form++)
        if (x0 + widths[form] == ruleEnd) drawn = form;
    ASSERT_GE(drawn, 0) << "a rule ending at " << ruleEnd << " matches no form";
    SCOPED_TRACE(lines[drawn]);
    EXPECT_LE(widths[drawn], room);
    for (int wider = 0; wider < drawn; wider++) EXPECT_GT(widths[wider], room) << "a wider form fits";

    // Its ink reaches its last character and stops before the margin.
    // (Right of the view, in landscape, the alarm column has its own drawing.)
    const RECT ink = InkOf(screen, RECT{L, y3, R, y3 + h3}, kBlackPixel);
    EXPECT_LE(ink.right, R - u / 3);
    EXPECT_GE(ink.right, x0 + widths[drawn] - u / 2);
    EXPECT_EQ(screen.CountNot(RECT{R - u / 3, y3, R, y3 + h3}, kWhitePixel), 0);
}

TEST_P(GpsInfoShot, ViewIdWithoutViewPaintsPlainWhite) {
    ViewScreen screen(GetParam());
    SetStandInLink(1, 1);
    settings.speedAlarmOn = 1;
    screen.Paint();
    RECT client;
    GetClientRect(screen.window(), &client);
    EXPECT_GT(screen.CountNot(screen.PaintArea(), kWhitePixel), 0);
    for (int id : {-1, 5, 1000}) {
        ViewId = id;
        screen.Paint();
        EXPECT_EQ(screen.CountNot(client, kWhitePixel), 0) << id;
    }
}

TEST_P(GpsInfoShot, PaintCoversTheWholePaintArea) {
    ViewScreen screen(GetParam());
    // Whatever was on the screen before, every pixel of the paint area is repainted.
    HDC dc = GetDC(screen.window());
    RECT area = screen.PaintArea();
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(screen.window(), dc);
    ASSERT_EQ(screen.Count(area, kBlackPixel), (area.right - area.left) * (area.bottom - area.top));
    for (int id = VIEW_GPS_INFO; id <= VIEW_MAP; id++) {
        ViewId = id;
        screen.Paint();
        // Black only where text and rules are: far from all of the area.
        EXPECT_LT(screen.Count(area, kBlackPixel), (area.right - area.left) * (area.bottom - area.top) / 10) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GpsInfoShot, ::testing::ValuesIn(kAllProfiles),
                         [](const ::testing::TestParamInfo<ScreenProfile> &info) {
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
