/*
 * Projects the corners and grid lines of the world map to whole pixels in one function and strokes
 * the result in another, so the layout can be worked out without a device context. Both depend on
 * the fixed array sizes in GraticuleLayout.
 */
#include "mapmodel/graticule.h"

#include "mapmodel/projection.h"
#include "platform/gdi.h"

GraticuleLayout LayOutGraticule(const MapPoint &origin, double scale) {
    GraticuleLayout g = {};
    PointD p0d = ProjectToWorld(origin, 0.0, 0.0, scale);
    PointD ad = ProjectToWorld(origin, kMaxProjectedLatitude, -180.0, scale);
    PointD bd = ProjectToWorld(origin, -kMaxProjectedLatitude, 180.0, scale);
    int p0x = TruncToPixel(p0d.x), p0y = TruncToPixel(p0d.y);
    int ax = TruncToPixel(ad.x), ay = TruncToPixel(ad.y);
    int bx = TruncToPixel(bd.x), by = TruncToPixel(bd.y);

    g.frame[0] = POINT{ax, ay};
    g.frame[1] = POINT{bx, ay};
    g.frame[2] = POINT{bx, by};
    g.frame[3] = POINT{ax, by};
    g.frame[4] = POINT{ax, ay};

    // n runs on through the calls below: 2 lines, 2 x 2 parallels and 5 x 2 meridians make 16,
    // which must stay equal to kGraticuleLineCount.
    int n = 0;
    auto line = [&](int x1, int y1, int x2, int y2) {
        g.lines[n][0] = POINT{x1, y1};
        g.lines[n][1] = POINT{x2, y2};
        n++;
    };
    line(p0x, ay, p0x, by);
    line(ax, p0y, bx, p0y);
    for (int lat = 30; lat <= 60; lat += 30) {
        int north = TruncToPixel(ProjectToWorld(origin, lat, 0.0, scale).y);
        int south = TruncToPixel(ProjectToWorld(origin, -lat, 0.0, scale).y);
        line(ax, north, bx, north);
        line(ax, south, bx, south);
    }
    for (int lon = 30; lon <= 150; lon += 30) {
        double x = ProjectToWorld(origin, 0.0, lon, scale).x;
        int east = TruncToPixel(x);
        // Mirrored in doubles and truncated last: with p0d.x 120.5 and x 150.75, west is 241 -
        // 150.75 = 90.25, so pixel 90.
        int west = TruncToPixel(2 * p0d.x - x);
        line(east, ay, east, by);
        line(west, ay, west, by);
    }
    return g;
}

void DrawGraticule(HDC dc, const MapPoint &origin, double scale) {
    GraticuleLayout g = LayOutGraticule(origin, scale);
    HPEN pen = CreatePen(PS_SOLID, 0, kGraticuleColour);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, g.frame[0].x, g.frame[0].y, nullptr);
    for (int i = 1; i < 5; i++) LineTo(dc, g.frame[i].x, g.frame[i].y);
    for (int i = 0; i < kGraticuleLineCount; i++) {
        MoveToEx(dc, g.lines[i][0].x, g.lines[i][0].y, nullptr);
        LineTo(dc, g.lines[i][1].x, g.lines[i][1].y);
    }
    // A pen must not be deleted while it is selected into a DC, so the old one goes back first.
    if (previous) SelectObject(dc, previous);
    DeleteObject(pen);
}
