// Shots of the Speed view: the dial's ticks black or red by the alarm, the open bottom, the
// needle at the speed, the texts of each unit system, and bad input kept inside the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shot_checks.h"
#include "views/speed_layout.h"
#include "views/speed_view.h"

namespace {

// Paints the whole Speed view on each screen profile and reads the resulting pixels back. A test
// sets the settings and the fix fields it depends on, calls Paint, then either samples colours at
// dial angles or compares a text with the same text drawn on a blank canvas. Settings and the fix
// are shared globals, so a change shows only after the next Paint. Expected positions are mostly
// worked out again here from the view rectangle, the layout unit and measured text, so a layout
// change in the view usually needs a matching change in these tests.
constexpr uint32_t kRedPixel = 0xFF0000;
constexpr uint32_t kNeedlePixel = 0x0092E9;   // RGB(0, 146, 233)
constexpr uint32_t kReadoutPixel = 0x1675C9;  // RGB(22, 117, 201)
constexpr COLORREF kAlarmGrey = RGB(100, 101, 103);
constexpr COLORREF kBottomGrey = RGB(130, 131, 133);
// Same colour as kReadoutPixel in another byte order: COLORREF keeps red in the low byte, while
// the pixels read back keep it in the high one (0x1675C9 is 22, 117, 201).
constexpr COLORREF kReadoutBlue = RGB(22, 117, 201);

class SpeedShot : public ::testing::TestWithParam<ScreenProfile> {
protected:
    // The geometry is copied once, after the screen for this profile has been built; keep that
    // order, as nothing refreshes the copies later.
    void SetUp() override {
        screen_ = std::make_unique<ViewScreen>(GetParam());
        ViewId = VIEW_SPEED;
        cx = viewGeometry.speedDial.x, cy = viewGeometry.speedDial.y, b = viewGeometry.speedDial.radius;
        u = screenMetrics.LayoutUnit;
    }
    const ViewScreen &screen() const { return *screen_; }
    void Paint() { screen_->Paint(); }
    // The colour of the tick at `degrees`, read just inside the circle: red, black, or white
    // when neither is there.
    uint32_t TickColour(double degrees) const {
        // Red is tried first, so a red tick counts as red even with black pixels beside it.
        // Reading at b - 2 with one pixel of tolerance stays inside the outline: straight up it
        // covers rows cy - b + 1 to cy - b + 3.
        if (ColourNear(screen(), cx, cy, b - 2, degrees, kRedPixel)) return kRedPixel;
        if (ColourNear(screen(), cx, cy, b - 2, degrees, kBlackPixel)) return kBlackPixel;
        return kWhitePixel;
    }

    std::unique_ptr<ViewScreen> screen_;
    int cx = 0, cy = 0, b = 0, u = 0;
};

TEST_P(SpeedShot, AlarmOffEveryTickBlackTheBottomOpenAndTheLineReadsOff) {
    settings.speedAlarmOn = 0;
    Paint();
    for (double alpha : kSpeedMinorAngles) EXPECT_EQ(TickColour(alpha), kBlackPixel) << alpha;
    EXPECT_EQ(screen().Count(RECT{cx - b, cy - b, cx + b, cy + b}, kRedPixel), 0);
    // The outline closes the top but not the bottom between the scale's ends.
    EXPECT_EQ(screen().At(cx, cy - b), kBlackPixel);
    // The scale's ends, at 240 and 480 degrees, lie b / 2 below the centre, so the area starts one
    // row under them.
    EXPECT_EQ(screen().Count(RECT{cx - b / 2, cy + b / 2 + 1, cx + b / 2, cy + b}, kBlackPixel), 0);

    // "Alarm ", a left triangle, " OFF ", a right triangle.
    const int x = viewRect.left + u / 3, y = viewRect.top + u + u / 5;
    const SIZE label = ViewTextExtent(L"Alarm ", u - 1, 400);
    const SIZE value = ViewTextExtent(L" OFF ", u - 1, 400);
    // yc is the row of the triangles' tips and side their width: a text 15 high gives y + 8 and 9.
    const int h = label.cy, yc = y + h - h / 2, side = (2 * h) / 3 - 1;
    const RECT labelBox = {x - 1, y, x + label.cx + 1, y + h};
    EXPECT_EQ(TextMismatches(screen(), L"Alarm ", labelBox, DT_CENTER, u - 1, 400, kAlarmGrey, labelBox), 0);
    const int x1 = x + label.cx + 1, x2 = x1 + side, x3 = x2 + value.cx;
    const RECT valueBox = {x2, y, x3, y + h};
    EXPECT_EQ(TextMismatches(screen(), L" OFF ", valueBox, DT_LEFT, u - 1, 400, kAlarmGrey, valueBox), 0);
    // The left triangle has its tip at x1 and its base at x1 + side, so one pixel inside the base
    // is filled at any height near the middle row.
    EXPECT_EQ(screen().At(x1 + side - 1, yc), kReadoutPixel);   // the left triangle's base
    EXPECT_NE(screen().At(x1 - 1, yc), kReadoutPixel);          // left of its tip
    EXPECT_EQ(screen().At(x3 + 1, yc), kReadoutPixel);          // the right triangle's base
    EXPECT_NE(screen().At(x3 + side + 1, yc), kReadoutPixel);   // right of its tip
}

// The limits are chosen to fall exactly on a tick, which shows that the tick at the limit is
// itself red: 120 MPH is 240 + 120 * 1.5 = 420.
TEST_P(SpeedShot, AlarmTicksRedFromTheLimitOn) {
    struct Case {
        UnitSystem system;
        int limit;
        double from;  // the first red dial angle
    } cases[] = {
        {UNIT_METRIC, 100, 360}, {UNIT_IMPERIAL, 80, 360}, {UNIT_NAUTICAL, 80, 360},
        {UNIT_METRIC, 50, 300},  {UNIT_IMPERIAL, 120, 420},
    };
    settings.speedAlarmOn = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.system) + " at " + std::to_string(c.limit));
        settings.unitSystem = c.system;
        settings.speedAlarmLimit = c.limit;
        Paint();
        for (double alpha : kSpeedMinorAngles)
            EXPECT_EQ(TickColour(alpha), alpha >= c.from ? kRedPixel : kBlackPixel) << alpha;
    }
}

TEST_P(SpeedShot, MetricAt100AndImperialAt80DrawTheSameDial) {
    settings.speedAlarmOn = 1;
    // Paints with the given alarm and collects only pixels within the circle, since the scale
    // labels around it differ between the systems.
    auto dial = [&](UnitSystem system, int limit) {
        settings.unitSystem = system;
        settings.speedAlarmLimit = limit;
        Paint();
        std::vector<uint32_t> inside;
        for (int y = cy - b; y < cy + b; y++)
            for (int x = cx - b; x < cx + b; x++)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= b * b) inside.push_back(screen().At(x, y));
        return inside;
    };
    const std::vector<uint32_t> metric = dial(UNIT_METRIC, 100);
    EXPECT_EQ(metric, dial(UNIT_IMPERIAL, 80));
    // Guards against a comparison that could not fail: 110 metric lies at 372 degrees, so the tick
    // at 360 turns black.
    EXPECT_NE(metric, dial(UNIT_METRIC, 110));
}

// The knots are picked to land on round readings after conversion: 54.0541 * 1.85 is 100 km/h, and
// 69.4444 * 1.152 is 80 MPH.
TEST_P(SpeedShot, NeedlePointsAtTheSpeed) {
    struct Case {
        const char *name;
        UnitSystem system;
        const char *knots;
        double angle;  // where the needle points, dial degrees
    } cases[] = {
        {"0 at the 0 label", UNIT_METRIC, "0", 240},
        {"100 km/h straight up", UNIT_METRIC, "54.0541", 360},
        {"80 kts straight up", UNIT_NAUTICAL, "80", 360},
        {"80 MPH straight up", UNIT_IMPERIAL, "69.4444", 360},
        {"160 kts at the right end", UNIT_NAUTICAL, "160", 480},
        {"250 km/h straight down into the open part", UNIT_METRIC, "135.135", 540},
    };
    // The needle is one pixel shorter than the dial's radius; it is sampled at half and three
    // quarters of that length, clear of the hub.
    const double rho = b - 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings.unitSystem = c.system;
        SetField(LinkFix()->speedKnots, c.knots);
        Paint();
        EXPECT_TRUE(ColourNear(screen(), cx, cy, rho / 2, c.angle, kNeedlePixel));
        EXPECT_TRUE(ColourNear(screen(), cx, cy, 3 * rho / 4, c.angle, kNeedlePixel));
        // Looking behind and to the side rules out a needle drawn backwards or a patch of colour
        // around the centre.
        EXPECT_FALSE(ColourNear(screen(), cx, cy, rho / 2, c.angle + 180, kNeedlePixel));
        EXPECT_FALSE(ColourNear(screen(), cx, cy, rho / 2, c.angle + 90, kNeedlePixel));
        EXPECT_EQ(screen().At(cx, cy), kBlackPixel) << "the hub";
    }

    // At 0 the needle points at the "0" label: the label's ink lies along the same angle.
    SetField(LinkFix()->speedKnots, "0");
    settings.unitSystem = UNIT_METRIC;
    Paint();
    SIZE extents[5];
    for (int i = 0; i < 5; i++) extents[i] = ViewTextExtent(SpeedScaleFor(UNIT_METRIC).labels[i], 4 * u / 5, 400);
    RECT boxes[5];
    SpeedLabelBoxes(cx, cy, b, extents, boxes);
    // The mean position of the label's non-white pixels stands for its place, since the ink need
    // not be centred in its box.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = boxes[0].top; y < boxes[0].bottom; y++)
        for (int x = boxes[0].left; x < boxes[0].right; x++)
            if (screen().At(x, y) != kWhitePixel) sx += x, sy += y, n++;
    // Must stop the test here, because the next step divides by n.
    ASSERT_GT(n, 0);
    // atan2 with x first and y negated measures clockwise from up, but gives about -120 for a
    // point at the lower left; adding 360 brings it to the dial's 240.
    const double degrees = std::atan2(sx / n - cx, -(sy / n - cy)) * 180 / 3.14159265358979323846 + 360;
    EXPECT_NEAR(degrees, 240, 8);
}

// The same fix is shown in all three systems: 10 knots reads 18.50, 11.52 or 10.00, and 100 m
// becomes 328.00 ft outside metric. The alarm limit is not converted; 80 stays 80 and only its
// unit changes.
TEST_P(SpeedShot, TextsOfEachUnitSystem) {
    struct Case {
        UnitSystem system;
        const wchar_t *fullScale, *unitName, *altitude, *digital, *alarm;
    } cases[] = {
        {UNIT_METRIC, L"200", L"km/h", L"Alt 100.00 m", L"18.50", L" 80 km/h "},
        {UNIT_IMPERIAL, L"160", L"MPH", L"Alt 328.00 ft", L"11.52", L" 80 MPH "},
        {UNIT_NAUTICAL, L"160", L"kts", L"Alt 328.00 ft", L"10.00", L" 80 kts "},
    };
    SetField(LinkFix()->speedKnots, "10");
    SetField(LinkFix()->altitude, "100");
    SetField(LinkFix()->courseDegrees, "45.5");
    settings.speedAlarmOn = 1;
    settings.speedAlarmLimit = 80;
    const int L = viewRect.left, T = viewRect.top, R = viewRect.right, B = viewRect.bottom;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.system);
        settings.unitSystem = c.system;
        Paint();

        SIZE extents[5];
        for (int i = 0; i < 5; i++) extents[i] = ViewTextExtent(SpeedScaleFor(c.system).labels[i], 4 * u / 5, 400);
        RECT boxes[5];
        SpeedLabelBoxes(cx, cy, b, extents, boxes);
        // Expecting 0 also catches a blank expected text, for which TextMismatches returns -1.
        EXPECT_EQ(TextMismatches(screen(), c.fullScale, boxes[4], DT_CENTER, 4 * u / 5, 400, RGB(0, 0, 0), boxes[4]), 0);

        const SIZE name = ViewTextExtent(c.unitName, 5 * u / 2, 700);
        // Same arithmetic as the unit name's box in the layout tests: b / 5 below the centre, with
        // one spare pixel above and below.
        const RECT nameBox = {L, cy + b / 5 - name.cy - 1, (L + R) / 2, cy + b / 5 + 1};
        EXPECT_EQ(TextMismatches(screen(), c.unitName, nameBox, DT_CENTER | DT_VCENTER, 5 * u / 2, 700, RGB(0, 0, 0),
                                 nameBox), 0);

        const SIZE alt = ViewTextExtent(c.altitude, 4 * u / 5, 400);
        const RECT altBox = {R - u / 3 - alt.cx, B - u / 5 - alt.cy, R - u / 3, B - u / 5};
        EXPECT_EQ(TextMismatches(screen(), c.altitude, altBox, DT_RIGHT, 4 * u / 5, 400, kBottomGrey, altBox), 0);
        const SIZE course = ViewTextExtent(L"Course 45.50\u00b0", 4 * u / 5, 400);
        const RECT courseBox = {L + u / 3, B - u / 5 - course.cy, L + u / 3 + course.cx, B - u / 5};
        EXPECT_EQ(TextMismatches(screen(), L"Course 45.50\u00b0", courseBox, DT_LEFT, 4 * u / 5, 400, kBottomGrey,
                                 courseBox), 0);

        const SIZE digital = ViewTextExtent(c.digital, 4 * u, 700);
        const RECT digitalBox = {L, T + 2 * u, R, T + 2 * u + digital.cy};
        const int mid = (L + R) / 2;
        // The alarm line's last rows reach into the readout's box; below them only the readout.
        const int alarmBottom = T + u + u / 5 + ViewTextExtent(L"Alarm ", u - 1, 400).cy;
        // Columns are limited to the centred text with two pixels to spare, so whatever else is
        // drawn in those rows further out is not compared.
        const RECT digitalInk = {mid - digital.cx / 2 - 2, alarmBottom, mid + digital.cx / 2 + 2, digitalBox.bottom};
        EXPECT_EQ(TextMismatches(screen(), c.digital, digitalBox, DT_CENTER, 4 * u, 700, kReadoutBlue, digitalInk), 0);

        const SIZE label = ViewTextExtent(L"Alarm ", u - 1, 400);
        const SIZE value = ViewTextExtent(c.alarm, u - 1, 400);
        // The value starts after the label, its one pixel margin and the left triangle, whose
        // width again comes from the label's height.
        const int x2 = L + u / 3 + label.cx + 1 + (2 * label.cy) / 3 - 1, y = T + u + u / 5;
        const RECT valueBox = {x2, y, x2 + value.cx, y + label.cy};
        EXPECT_EQ(TextMismatches(screen(), c.alarm, valueBox, DT_LEFT, u - 1, 400, kAlarmGrey, valueBox), 0);
    }
}

// One picture taken before the bad values serves as the reference for every case, so neither the
// values nor the change of unit system may alter anything outside the view that ChangedOutsideView
// looks at.
TEST_P(SpeedShot, BadInputDrawsInsideTheView) {
    Paint();
    const std::vector<uint32_t> before = ScreenPixels();
    struct Case {
        const char *knots, *course;
    } cases[] = {{"99999", "720"}, {"99999", "-90"}, {"999999", "0"}, {"-50", "1e300"}};
    for (UnitSystem system : {UNIT_METRIC, UNIT_NAUTICAL}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.knots) + " knots, course " + c.course);
            SetField(LinkFix()->speedKnots, c.knots);
            SetField(LinkFix()->courseDegrees, c.course);
            settings.unitSystem = system;
            Paint();
            EXPECT_EQ(ChangedOutsideView(screen(), before), 0);
            // An unchanged surrounding would also result from a paint that drew nothing, so the
            // hub and the top of the dial must still be there.
            EXPECT_EQ(screen().At(cx, cy), kBlackPixel) << "the hub";
            EXPECT_EQ(screen().At(cx, cy - b), kBlackPixel) << "the dial";
        }
    }
}

// Runs every test above once per entry of kAllProfiles.
INSTANTIATE_TEST_SUITE_P(Screens, SpeedShot, ::testing::ValuesIn(kAllProfiles),
                         [](const ::testing::TestParamInfo<ScreenProfile> &info) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters are replaced. Names must stay unique afterwards:
                             // profiles called "a-b" and "a b" would both become "a_b".
                             std::string name = info.param.name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
