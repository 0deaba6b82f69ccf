// Platform-internal: a vertical scroll bar as pure geometry (rows as units), and its drawing.
#pragma once
#include "platform/gdi.h"

struct UiScrollParts {
    RECT up, down, track, thumb;
};
enum UiScrollHit {
    kUiScrollNone, kUiScrollLineUp, kUiScrollLineDown, kUiScrollPageUp, kUiScrollPageDown,
    kUiScrollThumb,
};

// The first row shown, kept within 0 .. total - page.
int UiScrollClampTop(int top, int total, int page);
// The parts of a bar occupying `bar`: square arrow boxes at both ends, the thumb in the track
// between them, at least `minThumb` long, placed for rows top .. top + page of total.
UiScrollParts UiScrollLayout(RECT bar, int total, int page, int top, int minThumb);
UiScrollHit UiScrollHitTest(const UiScrollParts &parts, POINT p);
// The first row for a thumb dragged so that its top edge is at `thumbTop`.
int UiScrollTopForThumb(const UiScrollParts &parts, int total, int page, int thumbTop);
void UiDrawScrollBar(HDC dc, const UiScrollParts &parts);
