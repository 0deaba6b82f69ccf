// Rectangle arithmetic (right and bottom exclusive, as everywhere in the drawing code).
#include "platform/gdi.h"

// Plain edge arithmetic on the caller's rectangles, with no state kept between calls. Null
// pointers give FALSE, except in IsRectEmpty, which counts null as empty. IntersectRect and
// UnionRect rely on that emptiness test to choose their result, and zero dest when nothing is
// left.
BOOL SetRect(RECT *r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT *r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(RECT *dest, const RECT *src) {
    if (!dest || !src) return FALSE;
    *dest = *src;
    return TRUE;
}

// Negative amounts shrink and can cross the edges: 0..4 with dx -3 becomes 3..1, which IsRectEmpty
// reports as empty.
BOOL InflateRect(RECT *r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->top -= dy;
    r->right += dx;
    r->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(RECT *r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->top += dy;
    r->right += dx;
    r->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(const RECT *r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL EqualRect(const RECT *a, const RECT *b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL PtInRect(const RECT *r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL IntersectRect(RECT *dest, const RECT *a, const RECT *b) {
    if (!dest || !a || !b) return FALSE;
    // Built in a local, so dest may be a or b. Spans 0..10 and 10..20 give 10..10, so rectangles
    // that merely touch do not intersect.
    RECT r{a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
           a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom};
    if (IsRectEmpty(&r)) {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(RECT *dest, const RECT *a, const RECT *b) {
    if (!dest || !a || !b) return FALSE;
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // An empty input must not stretch the union with its stray coordinates, so the other is copied
    // unchanged.
    if (ea) { *dest = *b; return TRUE; }
    if (eb) { *dest = *a; return TRUE; }
    *dest = RECT{a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
                 a->right > b->right ? a->right : b->right,
                 a->bottom > b->bottom ? a->bottom : b->bottom};
    return TRUE;
}
