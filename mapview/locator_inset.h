// The locator inset at the map's lower left: on the loaded map a box for the whole image with a
// yellow box for the part in view; on the world map a small world picture with a red cross at
// the centre, and at the top left a box for the placed map with the part of it the world view
// shows (two yellow pieces when the map spans the 180 meridian).
#pragma once
#include "shell/map_point.h"
#include "platform/types.h"

// Box-relative corners (x1, y1)-(x2, y2) of the visible part of a W x H image inside an inset of
// iw x ih. At zoom 0 the box inset by one pixel; otherwise the view's image corners (clamped to
// the image), at least 4 pixels wide and high and kept one pixel inside the box.
RECT LoadedInsetVisibleBox(int iw, int ih, int zoomLevel, PointD imageTopLeft, PointD imageBottomRight,
                           int imageWidth, int imageHeight);

// Where the red cross of (latitude, longitude) goes on the world picture of iw x h pixels whose
// top-left is `box`, held inside the picture.
POINT WorldInsetCross(POINT box, int iw, int h, double latitude, double longitude);

// One piece of the placed map along one axis: image columns i0..i1 shown in box columns b0..b1,
// and the image coordinates p1, p2 of the view's two edges. Gives the box columns of the yellow
// edges (lo, hi), held near the piece and spread apart when 8 or fewer columns apart.
struct InsetSpan {
    int lo, hi;
};
InsetSpan FitInsetPiece(double i0, double i1, double b0, double b1, double p1, double p2);

// The yellow rectangles on the placed map's box (box-relative, drawn from (left, top) to
// (right, bottom)): none, one or two.
struct PlacedMapInset {
    int count;
    RECT piece[2];
};
// From the view's corners p1 (top-left) and p2 (bottom-right), the map's corners on the world,
// the seam points where the map meets longitude 180 (east) and -180 (west), the view's left and
// right, the image size and the box size.
PlacedMapInset LayOutPlacedMapInset(PointD p1, PointD p2, PointD mapTopLeft, PointD mapBottomRight,
                                    PointD eastSeam, PointD westSeam, int viewLeft, int viewRight,
                                    int imageWidth, int imageHeight, int iw, int ih);

// Draws the inset of the current map mode into the Map view's frame.
void DrawLocatorInset(HDC dc, RECT mapViewRect, int layoutUnit);
