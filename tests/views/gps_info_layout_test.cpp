// The GPS Info view's layout: the lines stacked by their measured heights, the world map and
// the right column under them, the bottom row and the icons, for both layout units and a view
// that does not start at the corner.
#include <gtest/gtest.h>

#include "views/gps_info_view.h"

namespace {

// Runs GpsInfoLayoutFor on fixed views, units and text heights and compares each coordinate with a
// number worked out beforehand. The heights are passed in as plain values, so no font or screen is
// needed. Each table row holds the inputs first and then the expected values in the order of the
// fields, which are filled by position, so a field added or moved here means changing each row.
struct LayoutCase {
    const char *name;
    RECT view;
    int u;
    SIZE picture;
    GpsInfoTextHeights heights;
    int iconSize;
    // Expected.
    int textX, longitudeY, positionRuleY, lineY, lineRuleY, dateY, dateRuleY, dateRoom, blockBottom;
    int dopBottom, dopCentre, dopRight, fixX, fixBottom, mapX, mapY, rightX, courseTop, satellitesBottom;
    int arrowHalfLength, arrowX, arrowY, barsX, barsBaseline, iconsLeft, iconsRight, iconsTop;
};

// OffsetView is Low240 moved by 40 and 10: positions shift, while sizes such as dateRoom (227)
// stay. TallerDateLine adds 5 to the date's height, so the parts hung from the block move down 5
// and those measured from the bottom stay.
const LayoutCase kCases[] = {
    {"Low240", {0, 0, 240, 240}, 15, {91, 52}, {19, 15, 15, 12}, 17,
     8, 22, 43, 45, 62, 64, 81, 227, 83,
     237, 120, 235, 50, 219, 5, 88, 103, 86, 200,
     41, 171, 145, 139, 222, 198, 218, 5},
    {"High480", {0, 0, 480, 560}, 30, {182, 104}, {38, 30, 30, 24}, 32,
     16, 44, 87, 89, 124, 126, 161, 454, 163,
     554, 240, 470, 101, 518, 10, 173, 207, 169, 480,
     123, 343, 328, 278, 524, 400, 438, 10},
    {"OffsetView", {40, 10, 280, 250}, 15, {91, 52}, {19, 15, 15, 12}, 17,
     48, 32, 53, 55, 72, 74, 91, 227, 93,
     247, 160, 275, 90, 229, 45, 98, 143, 96, 210,
     41, 211, 155, 179, 232, 238, 258, 15},
    {"TallerDateLine", {0, 0, 240, 240}, 15, {91, 52}, {19, 15, 20, 12}, 17,
     8, 22, 43, 45, 62, 64, 86, 227, 88,
     237, 120, 235, 50, 219, 5, 93, 103, 91, 200,
     38, 171, 147, 139, 222, 198, 218, 5},
};

TEST(GpsInfoLayout, PlacesEveryPartByTheUnitTheHeightsAndThePicture) {
    for (const LayoutCase &c : kCases) {
        SCOPED_TRACE(c.name);
        const GpsInfoLayout g = GpsInfoLayoutFor(c.view, c.u, c.picture, c.heights, c.iconSize);
        EXPECT_EQ(g.textX, c.textX);
        // This value and the two rule ends follow from the view and unit alone, so they are
        // computed here and not listed in the table.
        EXPECT_EQ(g.latitudeY, c.view.top + c.u / 5);
        EXPECT_EQ(g.longitudeY, c.longitudeY);
        EXPECT_EQ(g.ruleLeft, c.view.left + c.u / 3);
        EXPECT_EQ(g.ruleRight, c.view.right - c.u / 3);
        // In Low240 the two position lines of 19 start at 3, giving 3 + 38 + 3 - 1 = 43 for the
        // rule; the next line starts 2 below it.
        EXPECT_EQ(g.positionRuleY, c.positionRuleY);
        EXPECT_EQ(g.lineY, c.lineY);
        EXPECT_EQ(g.lineRuleY, c.lineRuleY);
        EXPECT_EQ(g.dateY, c.dateY);
        EXPECT_EQ(g.dateRuleY, c.dateRuleY);
        // The room runs from the text's left edge to the right margin: 240 - 5 - 8 = 227.
        EXPECT_EQ(g.dateRoom, c.dateRoom);
        EXPECT_EQ(g.blockBottom, c.blockBottom);
        EXPECT_EQ(g.dopBottom, c.dopBottom);
        EXPECT_EQ(g.dopLeft, c.view.left + c.u / 3);
        EXPECT_EQ(g.dopCentre, c.dopCentre);
        EXPECT_EQ(g.dopRight, c.dopRight);
        EXPECT_EQ(g.fixX, c.fixX);
        EXPECT_EQ(g.fixBottom, c.fixBottom);
        EXPECT_EQ(g.mapX, c.mapX);
        EXPECT_EQ(g.mapY, c.mapY);
        EXPECT_EQ(g.rightX, c.rightX);
        EXPECT_EQ(g.courseTop, c.courseTop);
        EXPECT_EQ(g.satellitesBottom, c.satellitesBottom);
        // The arrow absorbs a taller block: 5 pixels less room shorten its half length from 41 to
        // 38 and lower its centre from 145 to 147.
        EXPECT_EQ(g.arrowHalfLength, c.arrowHalfLength);
        EXPECT_EQ(g.arrowX, c.arrowX);
        EXPECT_EQ(g.arrowY, c.arrowY);
        EXPECT_EQ(g.barsX, c.barsX);
        EXPECT_EQ(g.barsBaseline, c.barsBaseline);
        EXPECT_EQ(g.iconsLeft, c.iconsLeft);
        EXPECT_EQ(g.iconsRight, c.iconsRight);
        EXPECT_EQ(g.iconsTop, c.iconsTop);
    }
}

}  // namespace
