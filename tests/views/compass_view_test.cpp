// Shots of the Compass view: which letter stands on top and where the arrow points in north-up
// and course-up, the markers, Enter switching the mode for the next paint, the texts, the
// coordinate bar and icons of both dial views, and bad input kept inside the view.
#include <gtest/gtest.h>

#include <string>

#include "shell/key_state.h"
#include "app/keys.h"
#include "shot_checks.h"
#include "views/compass_layout.h"
#include "views/coordinate_bar.h"
#include "views/heading_arrow.h"
#include "views/status_icons.h"

namespace {

// Screen pixels hold red in the high byte, a COLORREF holds it in the low byte. The COLORREF
// constants below therefore go through Pixel() before they are compared with a pixel.
constexpr uint32_t kRedPixel = 0xFF0000;
constexpr uint32_t kSouthPixel = 0x5AB4DB;  // RGB(90, 180, 219)
constexpr COLORREF kLetterBlue = RGB(0, 51, 204);
constexpr COLORREF kBottomGrey = RGB(130, 131, 133);
constexpr COLORREF kCourseGrey = RGB(100, 101, 103);

// Each test runs once for every screen profile, so positions are worked out from the rose's
// centre, its radius a and the layout unit u, not written as fixed pixels.
class CompassShot : public ::testing::TestWithParam<ScreenProfile> {
protected:
    void SetUp() override {
        screen_ = std::make_unique<ViewScreen>(GetParam());
        // The view and the compass mode are globals that tests here change, so both are set again
        // before each test.
        ViewId = VIEW_COMPASS;
        keyState.CompassMode = COMPASS_NORTH_UP;
        cx = viewGeometry.compassRose.x, cy = viewGeometry.compassRose.y, a = viewGeometry.compassRose.radius;
        u = screenMetrics.LayoutUnit;
    }
    const ViewScreen &screen() const { return *screen_; }
    void Paint() { screen_->Paint(); }

    // Mismatching pixels of a cardinal letter where a rose turned by `rotation` puts it: at its
    // north-up angle minus the rotation (computed as the view does, so 360 and 0 may differ by
    // the last bit).
    int LetterMismatches(const wchar_t *letter, double rotation) const {
        // A rotation of 90 puts E at 90 - 90 = 0, the top, and N at -90, the left.
        const double degrees = (letter[0] == L'E' ? 90 : letter[0] == L'S' ? 180 : letter[0] == L'W' ? 270 : 0) - rotation;
        const int weight = letter[0] == L'N' ? 700 : 400;
        const COLORREF colour = letter[0] == L'N' ? RGB(255, 0, 0) : kLetterBlue;
        // The extent has to be measured with the size and weight the letter is drawn in, because
        // the label's distance from the ring depends on its diagonal. The bold N would otherwise
        // be looked for in the wrong place.
        const RECT box = RoseLabelBox(cx, cy, a, u, degrees, ViewTextExtent(letter, u - 1, weight));
        return TextMismatches(screen(), letter, box, DT_CENTER | DT_VCENTER, u - 1, weight, colour, box);
    }
    bool ArrowAt(double distance, double degrees, uint32_t colour) const {
        return ColourNear(screen(), cx, cy, distance, degrees, colour);
    }
    // The arrow's two halves meet on its axis in different shades, so a point on the axis may show
    // either one.
    bool AnyArrowAt(double distance, double degrees) const {
        return ArrowAt(distance, degrees, Pixel(kArrowLight)) || ArrowAt(distance, degrees, Pixel(kArrowDark));
    }

    std::unique_ptr<ViewScreen> screen_;
    int cx = 0, cy = 0, a = 0, u = 0;
};

TEST_P(CompassShot, LettersArrowAndMarkersByModeAndCourse) {
    struct Case {
        const char *name;
        int mode;
        const char *course;
        const wchar_t *top, *left;
        double arrow;     // where the arrow points on screen
        double rotation;  // of the rose
    } cases[] = {
        {"north-up 90: upright, arrow right", COMPASS_NORTH_UP, "90", L"N", L"W", 90, 0},
        {"course-up 90: E on top, N left, arrow up", COMPASS_COURSE_UP, "90", L"E", L"N", 0, 90},
        {"north-up, empty course: arrow up", COMPASS_NORTH_UP, "", L"N", L"W", 0, 0},
        {"course-up, empty course: arrow up", COMPASS_COURSE_UP, "", L"N", L"W", 0, 0},
        {"north-up 720 as 0", COMPASS_NORTH_UP, "720", L"N", L"W", 0, 0},
        {"course-up 720 as 0", COMPASS_COURSE_UP, "720", L"N", L"W", 0, 720},
        {"north-up -90: arrow left", COMPASS_NORTH_UP, "-90", L"N", L"W", 270, 0},
        {"course-up -90: W on top", COMPASS_COURSE_UP, "-90", L"W", L"S", 0, -90},
    };
    // These repeat the arrow's integer arithmetic. For a = 60 and u = 15, e is 10, the tail lies
    // a0 = 47 behind the centre and the length s is 84, which leaves the tip 84 - 47 = 37 ahead.
    const int e = 2 * u / 3;
    const int a0 = a - e - u / 4, s = 2 * (a - u / 4) - 3 * e;
    const double ahead = (s - a0) / 2.0;   // halfway from the centre to the tip
    // With the same numbers this is 27.75 behind the centre, past the notch at about 18 and short
    // of the wings at 32. Arrow colour found there would mean that the arrow points the other way.
    const double behind = 0.75 * (s - a0); // on the axis between the wings: empty
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        keyState.CompassMode = c.mode;
        SetField(LinkFix()->courseDegrees, c.course);
        // The mode and the course are read at paint time, so both must be set before this call.
        Paint();
        // The letters stand where the rotation puts them, the given ones on top and on the left.
        for (const wchar_t *letter : {L"N", L"E", L"S", L"W"}) EXPECT_EQ(LetterMismatches(letter, c.rotation), 0);
        // Normal weight is used even for the bold N. That is near enough here, where pixels of a
        // colour are only counted; the exact place was checked just above.
        const SIZE topExtent = ViewTextExtent(c.top, u - 1, 400);
        const SIZE leftExtent = ViewTextExtent(c.left, u - 1, 400);
        const RECT topBox = RoseLabelBox(cx, cy, a, u, 0, topExtent);
        const RECT leftBox = RoseLabelBox(cx, cy, a, u, 270, leftExtent);
        const uint32_t topColour = c.top[0] == L'N' ? kRedPixel : Pixel(kLetterBlue);
        const uint32_t leftColour = c.left[0] == L'N' ? kRedPixel : Pixel(kLetterBlue);
        EXPECT_GT(screen().Count(topBox, topColour), 0) << "on top";
        EXPECT_GT(screen().Count(leftBox, leftColour), 0) << "on the left";
        // Colour alone only tells N from the other three letters. Which of those three stands on
        // top is settled by the letter comparison above.
        EXPECT_EQ(screen().Count(topBox, c.top[0] == L'N' ? Pixel(kLetterBlue) : kRedPixel), 0) << "on top";

        EXPECT_TRUE(AnyArrowAt(ahead, c.arrow));
        EXPECT_FALSE(AnyArrowAt(behind, c.arrow + 180));
        // The sideways checks catch an arrow that is a quarter turn off, which the check straight
        // behind could miss.
        EXPECT_FALSE(AnyArrowAt(behind, c.arrow + 90));
        EXPECT_FALSE(AnyArrowAt(behind, c.arrow - 90));
        // The lighter half on the arrow's left.
        const POINT mid = TickEnd(cx, cy, static_cast<int>(ahead), c.arrow);
        // Two pixels off the axis is clear of the seam between the halves. Subtracting 90 degrees
        // gives the left as seen along the arrow, whichever way it points.
        const POINT leftOfIt = TickEnd(mid.x, mid.y, 2, c.arrow - 90);
        const POINT rightOfIt = TickEnd(mid.x, mid.y, 2, c.arrow + 90);
        EXPECT_EQ(screen().At(leftOfIt.x, leftOfIt.y), Pixel(kArrowLight));
        EXPECT_EQ(screen().At(rightOfIt.x, rightOfIt.y), Pixel(kArrowDark));

        // Red north and blue south markers inside the ring, turned with the rose.
        EXPECT_TRUE(ColourNear(screen(), cx, cy, a - u / 4 - e / 2, 0 - c.rotation, kRedPixel));
        // The distance is the middle of the marker: for a = 60 and u = 15 it is 60 - 3 - 5 = 52,
        // between the marker's ends at 57 and 47.
        EXPECT_TRUE(ColourNear(screen(), cx, cy, a - u / 4 - e / 2, 180 - c.rotation, kSouthPixel));
        // Without this a ring painted red all the way round would pass as a north marker.
        EXPECT_FALSE(ColourNear(screen(), cx, cy, a - u / 4 - e / 2, 90 - c.rotation, kRedPixel));
    }
}

TEST_P(CompassShot, EnterTogglesTheModeAndTheNextPaintFollows) {
    SetField(LinkFix()->courseDegrees, "90");
    Paint();
    EXPECT_EQ(LetterMismatches(L"N", 0), 0);
    EXPECT_EQ(LetterMismatches(L"W", 0), 0);
    // SetUp leaves north-up, so the first Enter must give course-up. The third one shows that the
    // switch still works after a full cycle.
    for (int mode : {COMPASS_COURSE_UP, COMPASS_NORTH_UP, COMPASS_COURSE_UP}) {
        OnKeyDown(screen().window(), VK_RETURN);
        EXPECT_EQ(keyState.CompassMode, mode);
        // The key's own repaint, no other: E on top and N on the left in course-up.
        const double rotation = mode == COMPASS_COURSE_UP ? 90 : 0;
        EXPECT_EQ(LetterMismatches(L"N", rotation), 0);
        EXPECT_EQ(LetterMismatches(L"E", rotation), 0);
    }
}

TEST_P(CompassShot, TextsOfEachUnitSystem) {
    struct Case {
        UnitSystem system;
        const wchar_t *speed, *altitude;
    } cases[] = {
        {UNIT_METRIC, L"Speed 18.50 km/h", L"Alt 100.00 m"},
        {UNIT_IMPERIAL, L"Speed 11.52 MPH", L"Alt 328.00 ft"},
        {UNIT_NAUTICAL, L"Speed 10.00 kts", L"Alt 328.00 ft"},
    };
    SetField(LinkFix()->speedKnots, "10");
    SetField(LinkFix()->altitude, "100");
    SetField(LinkFix()->courseDegrees, "45.5");
    // Speed and altitude share one bottom edge, u/5 above the end of the view, at the left and the
    // right. The course stands alone at the top left in a slightly larger size.
    const int L = viewRect.left, T = viewRect.top, R = viewRect.right, y = viewRect.bottom - u / 5;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.system);
        settings.unitSystem = c.system;
        Paint();
        // Each box is sized from the measured text, so it follows the length of the expected
        // string and the screen's unit.
        const SIZE alt = ViewTextExtent(c.altitude, 4 * u / 5, 400);
        const RECT altBox = {R - u / 3 - alt.cx - 1, y - alt.cy, R - u / 3 + 1, y};
        EXPECT_EQ(TextMismatches(screen(), c.altitude, altBox, DT_RIGHT, 4 * u / 5, 400, kBottomGrey, altBox), 0);
        const SIZE speed = ViewTextExtent(c.speed, 4 * u / 5, 400);
        const RECT speedBox = {L + u / 3 - 1, y - speed.cy, L + u / 3 + speed.cx + 1, y};
        EXPECT_EQ(TextMismatches(screen(), c.speed, speedBox, DT_LEFT, 4 * u / 5, 400, kBottomGrey, speedBox), 0);
        const SIZE course = ViewTextExtent(L"Course 45.50\u00b0", u - 1, 400);
        const RECT courseBox = {L + u / 3, T + u + u / 5, L + u / 3 + course.cx, T + u + u / 5 + course.cy};
        EXPECT_EQ(TextMismatches(screen(), L"Course 45.50\u00b0", courseBox, DT_LEFT, u - 1, 400, kCourseGrey,
                                 courseBox), 0);
    }
}

TEST_P(CompassShot, CoordinateBarAndIconsOfBothDialViews) {
    mapModel.FixOnWorld.latitude = -33.5;
    mapModel.FixOnWorld.longitude = 8.25;
    SetStandInLink(1, 1);
    settings.trackLoggerEnabled = 1;
    const RECT area = screen().PaintArea();
    Canvas bar(PlatformScreenWidth(), PlatformScreenHeight());
    // The reference bar is drawn straight into a canvas of its own, at the screen's coordinates,
    // so the two can be compared pixel by pixel. The position has to be the one put into mapModel
    // above, or the digits would differ.
    DrawCoordinateBar(bar.dc(), area.left, area.top, area.right, u, -33.5, 8.25);
    const int I = viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx;
    const int x = viewRect.right - u / 3 - I;
    auto showsCell = [&](int cell, int atY) {
        for (int j = 0; j < I; j++)
            for (int i = 0; i < I; i++) {
                const uint32_t source = BitmapPixel(viewBitmaps[VIEW_BITMAP_STATUS_ICONS].handle, cell * I + i, j);
                // Pixels of this colour are taken as transparent: the background may show there,
                // so they are not compared.
                if (source == 0xFF00FF) continue;
                if (screen().At(x + i, atY + j) != source) return false;
            }
        return true;
    };
    for (int view : {VIEW_COMPASS, VIEW_SPEED}) {
        SCOPED_TRACE(view);
        ViewId = view;
        Paint();
        int differing = 0;
        // The row at area.top + u is included, so u + 1 rows are compared.
        for (int y = area.top; y <= area.top + u; y++)
            for (int i = area.left; i < area.right; i++) differing += screen().At(i, y) != bar.At(i, y);
        EXPECT_EQ(differing, 0) << "the bar";
        EXPECT_TRUE(showsCell(ICON_CELL_CONNECTED, viewRect.top + 4 * u / 3));
        // The second icon sits one icon height plus a gap of u/5 below the first.
        EXPECT_TRUE(showsCell(ICON_CELL_LOGGER_ON, viewRect.top + 4 * u / 3 + u / 5 + I));
    }
}

TEST_P(CompassShot, BadInputDrawsInsideTheView) {
    Paint();
    // Taken after an ordinary paint, so that later differences outside the view can only come from
    // the bad values.
    const std::vector<uint32_t> before = ScreenPixels();
    for (int mode : {COMPASS_NORTH_UP, COMPASS_COURSE_UP}) {
        // The values cover a whole number of turns, a negative course, many turns with a remainder
        // (999999 is 2777 turns and 279 degrees) and a number far beyond the range of an int.
        for (const char *course : {"720", "-90", "999999", "-1e300"}) {
            SCOPED_TRACE(std::string(course) + " in mode " + std::to_string(mode));
            keyState.CompassMode = mode;
            SetField(LinkFix()->courseDegrees, course);
            SetField(LinkFix()->speedKnots, "99999");
            Paint();
            EXPECT_EQ(ChangedOutsideView(screen(), before), 0);
            // Drawing nothing would also leave the outside unchanged, so some of the arrow must
            // still be found within the rose.
            EXPECT_GT(screen().Count(RECT{cx - a, cy - a, cx + a, cy + a}, Pixel(kArrowDark)), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CompassShot, ::testing::ValuesIn(kAllProfiles),
                         [](const ::testing::TestParamInfo<ScreenProfile> &info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so other characters are replaced. Profile names
                             // must still differ after that, because duplicate test names are
                             // refused.
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
