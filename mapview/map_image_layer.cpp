/*
 * Paints the map image into the frame for either map mode. The loaded map is a single stretch,
 * taken from DrawScaledMap's copy when that succeeds; on the world map LayOutPlacedMap first
 * chooses an icon, one piece or two. Stretches made here go through StretchClipped, which copes
 * with sizes too large for int coordinates. MapImageCover reports the part of the frame that the
 * loaded image fills, and it shares LoadedMapBox and StretchedDirectly with the drawing so that
 * the two agree.
 */
#include "mapview/map_image_layer.h"

#include <cmath>
#include <cstdlib>

#include "app/settings.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "mapview/scaled_map.h"
#include "platform/gdi.h"
#include "platform/image.h"
#include "resources/program_resources.h"
#include "views/status_icons.h"

namespace {

// In view pixels. Only a map below this in both width and height becomes an icon; one 100 wide and
// 10 high is still drawn as an image.
constexpr double kSmallestPlacedMap = 24.0;

// The bitmap is loaded and deleted on each call, and a failed load draws nothing. Pixels of
// kIconKeyColour are left out, so what lies beneath shows around the icon.
void DrawMapIcon(HDC dc, POINT at, int layoutUnit) {
    const int low = layoutUnit == 15;
    const SIZE size = low ? SIZE{22, 19} : SIZE{32, 32};
    HBITMAP icon = LoadBitmapW(nullptr, MAKEINTRESOURCEW(low ? MAP_ICON_LOW : MAP_ICON_HIGH));
    if (!icon) return;
    TransparentImage(dc, at.x, at.y, size.cx, size.cy, icon, 0, 0, size.cx, size.cy, kIconKeyColour);
    DeleteObject(icon);
}

// Deep in the zoom ladder the image's edges lie far beyond int. Within a modest range the
// stretch goes as computed; beyond it the part that reaches the frame is cut out first (the
// source rectangle widened to whole pixels), so no edge overflows.
constexpr double kDirect = 1 << 28;

// With position and size both under 2^28, their sum stays under 2^29, so the right and bottom
// edges fit int as well.
int StretchedDirectly(double x, double y, double w, double h) {
    return std::fabs(x) < kDirect && std::fabs(y) < kDirect && w < kDirect && h < kDirect;
}

// The loaded map's image between its corners, as whole view pixels: w and h truncated first.
int LoadedMapBox(double *x, double *y, double *w, double *h) {
    *x = MapCornerTopLeft.viewX;
    *y = MapCornerTopLeft.viewY;
    *w = std::trunc(std::fabs(MapCornerBottomRight.viewX - MapCornerTopLeft.viewX));
    *h = std::trunc(std::fabs(MapCornerBottomRight.viewY - MapCornerTopLeft.viewY));
    // A side shorter than one pixel has been truncated to 0 and counts as nothing to draw.
    return *w > 0 && *h > 0;
}

void StretchClipped(HDC dc, double x, double y, double w, double h, HDC image, int sx, int sw, int sh, RECT frame) {
    if (StretchedDirectly(x, y, w, h)) {
        StretchBlt(dc, TruncToPixel(x), TruncToPixel(y), TruncToPixel(w), TruncToPixel(h), image, sx, 0, sw, sh, SRCCOPY);
        return;
    }
    // Image pixels per view pixel. For 1024 columns stretched to w = 2^30 from x = -2^29, a frame
    // 0..240 needs only c0 = 512 and c1 = 513.
    const double fx = sw / w, fy = sh / h;
    const double left = x < frame.left ? frame.left : x;
    const double top = y < frame.top ? frame.top : y;
    const double right = x + w > frame.right ? frame.right : x + w;
    const double bottom = y + h > frame.bottom ? frame.bottom : y + h;
    // Nothing of the image reaches the frame. The negated form also returns when a coordinate is
    // not a number.
    if (!(right > left) || !(bottom > top)) return;
    const int c0 = static_cast<int>(std::floor((left - x) * fx)), c1 = static_cast<int>(std::ceil((right - x) * fx));
    const int r0 = static_cast<int>(std::floor((top - y) * fy)), r1 = static_cast<int>(std::ceil((bottom - y) * fy));
    // The cut-out source again in view pixels, held to a margin around the frame.
    auto hold = [](double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); };
    // One image pixel can be far wider than the frame, so the ends are limited to 4096 pixels
    // beyond it: in the example above ox is 0 and ex drops from 1048576 to 4336.
    const int ox = static_cast<int>(hold(x + c0 / fx, frame.left - 4096.0, frame.right));
    const int oy = static_cast<int>(hold(y + r0 / fy, frame.top - 4096.0, frame.bottom));
    const int ex = static_cast<int>(hold(x + c1 / fx, frame.left, frame.right + 4096.0));
    const int ey = static_cast<int>(hold(y + r1 / fy, frame.top, frame.bottom + 4096.0));
    StretchBlt(dc, ox, oy, ex - ox, ey - oy, image, sx + c0, r0, c1 - c0, r1 - r0, SRCCOPY);
}

}  // namespace

PlacedMapLayout LayOutPlacedMap(PointD tl, PointD br, PointD centre, PointD eastSeam, double originX, int W, int H,
                                SIZE iconSize) {
    PlacedMapLayout out = {};
    const double w = br.x - tl.x;
    const double h = br.y - tl.y;
    if (w < kSmallestPlacedMap && h < kSmallestPlacedMap) {
        out.kind = PLACED_ICON;
        out.icon = POINT{TruncToPixel(centre.x) - iconSize.cx / 2, TruncToPixel(centre.y) - iconSize.cy / 2};
        return out;
    }
    out.kind = PLACED_IMAGE;
    out.destY = TruncToPixel(tl.y);
    out.destHeight = TruncToPixel(h);
    // Otherwise the right corner is not right of the left one, which means the map runs across the
    // 180 meridian and is drawn as two pieces.
    if (w > 0) {
        out.pieceCount = 1;
        out.piece[0] = ImagePiece{0, W, TruncToPixel(tl.x), TruncToPixel(w)};
        return out;
    }
    const double xEast = eastSeam.x;
    // The -180 meridian lies as far left of originX as 180 lies right of it: with originX 100 and
    // xEast 500 it is at -300.
    const double xWest = 2 * originX - xEast;
    int seam = TruncToPixel(ScaleIntoBox(eastSeam, tl, br, W, H).x);
    // Held to 0..W so that neither source width is negative and the two add up to W. A seam at
    // either end leaves one piece empty.
    if (seam < 0) seam = 0;
    if (seam > W) seam = W;
    out.pieceCount = 2;
    out.piece[0] = ImagePiece{0, seam, TruncToPixel(tl.x), TruncToPixel(xEast - tl.x)};
    out.piece[1] = ImagePiece{seam, W - seam, TruncToPixel(xWest), TruncToPixel(br.x - xWest)};
    return out;
}

void DrawMapImageLayer(HDC dc, HDC image, RECT frame, int u) {
    const int W = MapImageSize.cx, H = MapImageSize.cy;
    if (MapMode == MAP_MODE_LOADED) {
        double x = 0, y = 0, w = 0, h = 0;
        if (!LoadedMapBox(&x, &y, &w, &h)) return;
        // The same pixels from the copy kept at this size, where there is one.
        if (StretchedDirectly(x, y, w, h) &&
            DrawScaledMap(dc, TruncToPixel(x), TruncToPixel(y), TruncToPixel(w), TruncToPixel(h), image, W, H, frame))
            return;
        // Reached when the sizes are too large for the direct stretch or DrawScaledMap returned 0.
        StretchClipped(dc, x, y, w, h, image, 0, W, H, frame);
        return;
    }
    if (!showMap || !Calibrated) return;
    const SIZE iconSize = u == 15 ? SIZE{22, 19} : SIZE{32, 32};
    // LayOutPlacedMap uses only x values derived from this point, so one fixed latitude serves for
    // every map.
    const PointD east = ProjectToWorld(WorldOrigin, kMaxProjectedLatitude, 180.0, WorldScale);
    const PlacedMapLayout layout = LayOutPlacedMap(ViewOf(MapOnWorldTopLeft), ViewOf(MapOnWorldBottomRight),
                                                   ViewOf(MapOnWorldCentre), east, WorldOrigin.viewX, W, H, iconSize);
    if (layout.kind == PLACED_ICON) {
        DrawMapIcon(dc, layout.icon, u);
        return;
    }
    for (int i = 0; i < layout.pieceCount; i++) {
        const ImagePiece &p = layout.piece[i];
        // Skips the empty piece of a seam at column 0 or W, and keeps a zero width or height out
        // of StretchClipped's divisions.
        if (p.srcWidth <= 0 || p.destWidth <= 0 || layout.destHeight <= 0) continue;
        StretchClipped(dc, p.destX, layout.destY, p.destWidth, layout.destHeight, image, p.srcX, p.srcWidth, H, frame);
    }
}

RECT MapImageCover(RECT frame) {
    const RECT none = {0, 0, 0, 0};
    double x = 0, y = 0, w = 0, h = 0;
    // Given to WhiteAround as `keep`, an empty rectangle has the whole area whitened, so it is the
    // answer whenever a full cover by the direct stretch is not certain.
    if (MapMode != MAP_MODE_LOADED || !LoadedMapBox(&x, &y, &w, &h) || !StretchedDirectly(x, y, w, h)) return none;
    // The direct stretch takes every destination pixel from inside the whole image.
    const int left = TruncToPixel(x), top = TruncToPixel(y);
    // Position and size are truncated separately, as in the drawing call, so these edges match the
    // painted ones to the pixel.
    RECT cover = {left, top, left + TruncToPixel(w), top + TruncToPixel(h)};
    if (cover.left < frame.left) cover.left = frame.left;
    if (cover.top < frame.top) cover.top = frame.top;
    if (cover.right > frame.right) cover.right = frame.right;
    if (cover.bottom > frame.bottom) cover.bottom = frame.bottom;
    // The image lies wholly outside the frame, where clipping can leave the edges crossed.
    if (cover.left >= cover.right || cover.top >= cover.bottom) return none;
    return cover;
}
