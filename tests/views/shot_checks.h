// Checks on view shots shared by the Speed and Compass view tests: a text compared with the
// same text drawn again on a white canvas, the colour found near a point, and the pixels a
// paint changed outside the view rectangle.
#pragma once
#include <cwchar>
#include <vector>

#include "test_canvas.h"
#include "view_screen.h"
#include "views/strip.h"
#include "views/tick_ring.h"
#include "shell/view_font.h"

// Extent of `text` in a view font.
inline SIZE ViewTextExtent(const wchar_t *text, int height, int weight) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, height, weight, &previous);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    ReleaseViewFont(dc, font, previous);
    DeleteDC(dc);
    return size;
}

// Pixels of `area` where the screen differs from `text` drawn in `box` with `format` in a view
// font of the colour on white. -1 when the text leaves `area` blank (nothing was compared).
inline int TextMismatches(const ViewScreen &screen, const wchar_t *text, RECT box, UINT format, int height,
                          int weight, COLORREF colour, RECT area) {
    Canvas canvas(PlatformScreenWidth(), PlatformScreenHeight());
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(canvas.dc(), height, weight, &previous);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), colour);
    DrawTextW(canvas.dc(), text, -1, &box, format | DT_SINGLELINE | DT_NOPREFIX);
    ReleaseViewFont(canvas.dc(), font, previous);
    area = ClipToScreen(area);
    if (canvas.Count(area, kWhite) == (area.right - area.left) * (area.bottom - area.top)) return -1;
    int n = 0;
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++) n += screen.At(x, y) != canvas.At(x, y);
    return n;
}

// Whether `colour` is found within one pixel of the point at `distance` and `degrees`
// (clockwise from up) from (cx, cy).
inline bool ColourNear(const ViewScreen &screen, int cx, int cy, double distance, double degrees, uint32_t colour) {
    const POINT p = TickEnd(cx, cy, static_cast<int>(distance), degrees);
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (screen.At(p.x + dx, p.y + dy) == colour) return true;
    return false;
}

// The first colour other than white within one pixel of that point, else white.
inline uint32_t InkNear(const ViewScreen &screen, int cx, int cy, double distance, double degrees) {
    const POINT p = TickEnd(cx, cy, static_cast<int>(distance), degrees);
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (screen.At(p.x + dx, p.y + dy) != kWhitePixel) return screen.At(p.x + dx, p.y + dy);
    return kWhitePixel;
}

inline std::vector<uint32_t> ScreenPixels() {
    const uint32_t *p = PlatformScreenPixels();
    return std::vector<uint32_t>(p, p + PlatformScreenWidth() * PlatformScreenHeight());
}

// Pixels of the paint area outside viewRect and below the coordinate bar that differ from
// `before`, leaving out the Compass and Speed buttons, whose mini displays follow the fix.
inline int ChangedOutsideView(const ViewScreen &screen, const std::vector<uint32_t> &before) {
    const RECT area = screen.PaintArea();
    const StripLayout s = StripLayoutFor(area.right, area.bottom, area.bottom + menuBarHeight, screenMetrics.LayoutUnit);
    RECT minis[2];
    for (int i = 0; i < 2; i++) {
        minis[i] = Offset(s.buttonCell[i == 0 ? STRIP_COMPASS : STRIP_SPEED], s.buttonsOrigin);
        InflateRect(&minis[i], 4, 4);
    }
    int n = 0;
    for (int y = screenMetrics.LayoutUnit + 1; y < area.bottom; y++)
        for (int x = 0; x < area.right; x++) {
            const POINT p = {x, y};
            if (PtInRect(&viewRect, p) || PtInRect(&minis[0], p) || PtInRect(&minis[1], p)) continue;
            n += screen.At(x, y) != before[y * PlatformScreenWidth() + x];
        }
    return n;
}
