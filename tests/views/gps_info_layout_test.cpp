// The GPS Info view's layout: the lines stacked by their measured heights, the world map and
// the right column under them, the bottom row and the icons, for both layout units and a view
// that does not start at the corner.
#include <gtest/gtest.h>

#include "views/gps_info_view.h"

namespace {

// Feeds fixed view rectangles, layout units, picture sizes and text heights to GpsInfoLayoutFor
// and compares the returned coordinates with literal ones. A table row holds both the inputs and
// the results expected from them, and a single test walks the rows. The text heights come in as
// plain numbers, so the results don't depend on the fonts of the machine.
struct LayoutCase {
    const char *name;
    RECT view;
    int u;
    SIZE picture;
    GpsInfoTextHeights heights;
    int iconSize;
    // Expected.
    int textX, longitudeY, positionRuleY, lineY, lineRuleY, dateY, dateRuleY, dateRoom, blockBottom;
    // The values with Bottom in their name hang from the view's bottom edge and ignore the text
    // above: TallerDateLine keeps 237, 219 and 200 although its upper block ends 5 lower.
    int dopBottom, dopCentre, dopRight, fixX, fixBottom, mapX, mapY, rightX, courseTop, satellitesBottom;
    int arrowHalfLength, arrowX, arrowY, barsX, barsBaseline, iconsLeft, iconsRight, iconsTop;
};

// OffsetView is Low240 moved by (40, 10): positions shift by that much, while lengths such as
// dateRoom 227 and arrowHalfLength 41 stay. Designators must follow the member order of the
// struct, or the table does not compile.
const LayoutCase kCases[] = {
    {.name = "Low240", .view = {0, 0, 240, 240}, .u = 15, .picture = {91, 52}, .heights = {19, 15, 15, 12},
     .iconSize = 17,
     .textX = 8, .longitudeY = 22, .positionRuleY = 43, .lineY = 45, .lineRuleY = 62, .dateY = 64, .dateRuleY = 81,
     .dateRoom = 227, .blockBottom = 83,
     .dopBottom = 237, .dopCentre = 120, .dopRight = 235, .fixX = 50, .fixBottom = 219, .mapX = 5, .mapY = 88,
     .rightX = 103, .courseTop = 86, .satellitesBottom = 200,
     .arrowHalfLength = 41, .arrowX = 171, .arrowY = 145, .barsX = 139, .barsBaseline = 222, .iconsLeft = 198,
     .iconsRight = 218, .iconsTop = 5},
    {.name = "High480", .view = {0, 0, 480, 560}, .u = 30, .picture = {182, 104}, .heights = {38, 30, 30, 24},
     .iconSize = 32,
     .textX = 16, .longitudeY = 44, .positionRuleY = 87, .lineY = 89, .lineRuleY = 124, .dateY = 126, .dateRuleY = 161,
     .dateRoom = 454, .blockBottom = 163,
     .dopBottom = 554, .dopCentre = 240, .dopRight = 470, .fixX = 101, .fixBottom = 518, .mapX = 10, .mapY = 173,
     .rightX = 207, .courseTop = 169, .satellitesBottom = 480,
     .arrowHalfLength = 123, .arrowX = 343, .arrowY = 328, .barsX = 278, .barsBaseline = 524, .iconsLeft = 400,
     .iconsRight = 438, .iconsTop = 10},
    {.name = "OffsetView", .view = {40, 10, 280, 250}, .u = 15, .picture = {91, 52}, .heights = {19, 15, 15, 12},
     .iconSize = 17,
     .textX = 48, .longitudeY = 32, .positionRuleY = 53, .lineY = 55, .lineRuleY = 72, .dateY = 74, .dateRuleY = 91,
     .dateRoom = 227, .blockBottom = 93,
     .dopBottom = 247, .dopCentre = 160, .dopRight = 275, .fixX = 90, .fixBottom = 229, .mapX = 45, .mapY = 98,
     .rightX = 143, .courseTop = 96, .satellitesBottom = 210,
     .arrowHalfLength = 41, .arrowX = 211, .arrowY = 155, .barsX = 179, .barsBaseline = 232, .iconsLeft = 238,
     .iconsRight = 258, .iconsTop = 15},
    {.name = "TallerDateLine", .view = {0, 0, 240, 240}, .u = 15, .picture = {91, 52}, .heights = {19, 15, 20, 12},
     .iconSize = 17,
     .textX = 8, .longitudeY = 22, .positionRuleY = 43, .lineY = 45, .lineRuleY = 62, .dateY = 64, .dateRuleY = 86,
     .dateRoom = 227, .blockBottom = 88,
     .dopBottom = 237, .dopCentre = 120, .dopRight = 235, .fixX = 50, .fixBottom = 219, .mapX = 5, .mapY = 93,
     .rightX = 103, .courseTop = 91, .satellitesBottom = 200,
     .arrowHalfLength = 38, .arrowX = 171, .arrowY = 147, .barsX = 139, .barsBaseline = 222, .iconsLeft = 198,
     .iconsRight = 218, .iconsTop = 5},
};

TEST(GpsInfoLayout, PlacesEveryPartByTheUnitTheHeightsAndThePicture) {
    for (const LayoutCase &c : kCases) {
        SCOPED_TRACE(c.name);
        const GpsInfoLayout g = GpsInfoLayoutFor(c.view, c.u, c.picture, c.heights, c.iconSize);
        EXPECT_EQ(g.textX, c.textX);
        // This value, the rule ends and dopLeft have no table column and are derived here with
        // integer division: OffsetView gives 10 + 15 / 5 = 13.
        EXPECT_EQ(g.latitudeY, c.view.top + c.u / 5);
        EXPECT_EQ(g.longitudeY, c.longitudeY);
        EXPECT_EQ(g.ruleLeft, c.view.left + c.u / 3);
        EXPECT_EQ(g.ruleRight, c.view.right - c.u / 3);
        // Two position lines of 19 lie above the rule: 2 * 15 / 5 + 2 * 19 - 1 = 43.
        EXPECT_EQ(g.positionRuleY, c.positionRuleY);
        EXPECT_EQ(g.lineY, c.lineY);
        EXPECT_EQ(g.lineRuleY, c.lineRuleY);
        EXPECT_EQ(g.dateY, c.dateY);
        EXPECT_EQ(g.dateRuleY, c.dateRuleY);
        // A width, not a position: from textX to the right margin, 240 - 5 - 8 = 227.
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
        // Half a unit beyond the picture, truncated: 5 + 91 + 15 / 2 = 103.
        EXPECT_EQ(g.rightX, c.rightX);
        EXPECT_EQ(g.courseTop, c.courseTop);
        EXPECT_EQ(g.satellitesBottom, c.satellitesBottom);
        EXPECT_EQ(g.arrowHalfLength, c.arrowHalfLength);
        EXPECT_EQ(g.arrowX, c.arrowX);
        EXPECT_EQ(g.arrowY, c.arrowY);
        // Centres a width of four units between rightX and the right margin: 103 + (240 - 5 - 103
        // - 60) / 2 = 139.
        EXPECT_EQ(g.barsX, c.barsX);
        EXPECT_EQ(g.barsBaseline, c.barsBaseline);
        // Two icons with a gap of u / 5 end at the right margin: 240 - 5 - 17 = 218, then 218 - 3
        // - 17 = 198.
        EXPECT_EQ(g.iconsLeft, c.iconsLeft);
        EXPECT_EQ(g.iconsRight, c.iconsRight);
        EXPECT_EQ(g.iconsTop, c.iconsTop);
    }
}

}  // namespace
