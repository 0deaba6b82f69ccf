// Vertical scroll bars.
#include "platform/ui/scrollbar.h"

#include <algorithm>

#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"

// Turns row counts into the pixel rectangles of a vertical scroll bar, and a thumb position back
// into a row, without keeping state. UiScrollLayout makes the parts that hit testing, dragging and
// drawing take, so a caller lays out again when the rows, the page or the size change. Both
// conversions bound the first row with UiScrollClampTop.
int UiScrollClampTop(int top, int total, int page) {
    int most = std::max(0, total - std::max(page, 1));
    return std::max(0, std::min(top, most));
}

UiScrollParts UiScrollLayout(RECT bar, int total, int page, int top, int minThumb) {
    UiScrollParts p;
    int w = bar.right - bar.left;
    int h = bar.bottom - bar.top;
    // At most a third of the height, so a short bar keeps some track: 13 wide and 30 high gives
    // arrows of 10.
    int arrow = std::min(w, h / 3);
    p.up = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
    p.down = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    p.track = RECT{bar.left, p.up.bottom, bar.right, p.down.top};
    int length = p.track.bottom - p.track.top;
    int thumb = length;
    int offset = 0;
    if (total > page && total > 0 && page > 0) {
        // Track 100, page 10 of 40 rows, minThumb 8: the thumb is 25 long, and top 15 puts it at
        // 75 * 15 / 30 = 37. The long long products avoid overflow with many rows.
        thumb = std::max(std::min(minThumb, length), static_cast<int>(static_cast<long long>(length) * page / total));
        int range = total - page;
        offset = static_cast<int>(static_cast<long long>(length - thumb) * UiScrollClampTop(top, total, page) / range);
    }
    p.thumb = RECT{bar.left, p.track.top + offset, bar.right, p.track.top + offset + thumb};
    return p;
}

UiScrollHit UiScrollHitTest(const UiScrollParts &parts, POINT p) {
    if (PtInRect(&parts.up, p)) return kUiScrollLineUp;
    if (PtInRect(&parts.down, p)) return kUiScrollLineDown;
    // Tested before the track, which contains it.
    if (PtInRect(&parts.thumb, p)) return kUiScrollThumb;
    if (PtInRect(&parts.track, p)) return p.y < parts.thumb.top ? kUiScrollPageUp : kUiScrollPageDown;
    return kUiScrollNone;
}

int UiScrollTopForThumb(const UiScrollParts &parts, int total, int page, int thumbTop) {
    int length = parts.track.bottom - parts.track.top;
    int thumb = parts.thumb.bottom - parts.thumb.top;
    int free = length - thumb;
    if (free <= 0 || total <= page) return 0;
    // Reverses the layout: offset 37 of 75 free with 30 rows of range gives (37 * 30 * 2 + 75) /
    // 150 = 15.
    int offset = std::max(0, std::min(thumbTop - parts.track.top, free));
    // Round to the nearest row.
    int top = static_cast<int>((static_cast<long long>(offset) * (total - page) * 2 + free) / (2LL * free));
    return UiScrollClampTop(top, total, page);
}

void UiDrawScrollBar(HDC dc, const UiScrollParts &parts) {
    UiFill(dc, parts.track, kUiFaceColour);
    UiFill(dc, parts.up, RGB(0xC8, 0xCE, 0xD8));
    UiFill(dc, parts.down, RGB(0xC8, 0xCE, 0xD8));
    UiFrame(dc, parts.up, kUiFrame);
    UiFrame(dc, parts.down, kUiFrame);
    int size = std::max(2, (parts.up.right - parts.up.left) / 4);
    UiArrow(dc, parts.up, kUiArrowUp, size, kUiBlack);
    UiArrow(dc, parts.down, kUiArrowDown, size, kUiBlack);
    UiFill(dc, parts.thumb, RGB(0x8A, 0x96, 0xA6));
    UiFrame(dc, parts.thumb, kUiFrame);
}
