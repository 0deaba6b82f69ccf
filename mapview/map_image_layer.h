// The map image under everything else: on the loaded map the whole image stretched between its
// corners; on the world map the calibrated image at its true place, its icon when it would be
// smaller than 24 x 24 pixels, or two pieces when it spans the 180 meridian (the part west of
// the seam at the world's east edge, the rest at its west edge).
#pragma once
#include "shell/map_point.h"
#include "platform/types.h"

struct ImagePiece {
    int srcX, srcWidth;     // image columns
    int destX, destWidth;   // view columns
    double left, width;     // the same before truncation, for a piece far beyond int
};

enum { PLACED_NOTHING = 0, PLACED_ICON = 1, PLACED_IMAGE = 2 };

struct PlacedMapLayout {
    int kind;
    POINT icon;            // top-left of the map icon (PLACED_ICON)
    int pieceCount;        // 1 or 2 (PLACED_IMAGE)
    ImagePiece piece[2];
    int destY, destHeight;
    double top, height;    // the same before truncation
};

// The placed map from its corners and centre on the world, the x of the 180 meridian at the
// world's east edge `eastSeam` (latitude 80), the world origin's x, the image size and the icon
// size (22 x 19 or 32 x 32).
PlacedMapLayout LayOutPlacedMap(PointD topLeft, PointD bottomRight, PointD centre, PointD eastSeam,
                                double originX, int imageWidth, int imageHeight, SIZE iconSize);

// Draws the layer of the current map mode into the frame (client less the menu bar). `image` is
// a DC holding MapImage.
void DrawMapImageLayer(HDC dc, HDC image, RECT frame, int layoutUnit);
// The part of the frame the loaded map's image wholly overwrites (its direct stretch), so the
// paint need not clear it first; empty in other modes, for an image too far out for the direct
// stretch, or off the frame.
RECT MapImageCover(RECT frame);
