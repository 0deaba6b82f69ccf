/*
 * Composes a view off screen and shows it in one copy, so the window never displays a half-drawn
 * state. BeginViewFrame sets up the memory DC, the caller draws in it, and EndViewFrame finishes
 * and frees it. EndViewFrame uses the handles unchecked, so call it only after BeginViewFrame
 * returned 1.
 */
#include "views/view_frame.h"

#include "platform/gdi.h"
#include "platform/window.h"
#include "views/status_icons.h"
#include "views/strip.h"
#include "views/view_bitmaps.h"
#include "shell/view_state.h"

RECT ViewPaintArea(HWND window) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    // Can go negative: a client height of 20 under a bar of 26 gives -6, which BeginViewFrame
    // turns down.
    client.bottom -= menuBarHeight;
    return client;
}

int BeginViewFrame(HWND window, HDC windowDc, ViewFrame *frame) {
    *frame = ViewFrame{};
    frame->window = window;
    frame->windowDc = windowDc;
    frame->paintArea = ViewPaintArea(window);
    const int width = frame->paintArea.right - frame->paintArea.left;
    const int height = frame->paintArea.bottom - frame->paintArea.top;
    if (width <= 0 || height <= 0) return 0;

    // Made from the window's DC, since a new memory DC holds a monochrome bitmap and would yield
    // another.
    frame->bitmap = CreateCompatibleBitmap(windowDc, width, height);
    if (!frame->bitmap) return 0;
    frame->dc = CreateCompatibleDC(windowDc);
    if (!frame->dc) {
        DeleteObject(frame->bitmap);
        return 0;
    }
    frame->previousBitmap = SelectObject(frame->dc, frame->bitmap);
    PatBlt(frame->dc, 0, 0, width, height, WHITENESS);
    return 1;
}

void DrawFrameStatusIcons(ViewFrame *frame, int connectionX, int connectionY, int loggerX, int loggerY) {
    HDC icons = CreateCompatibleDC(frame->dc);
    if (!icons) return;
    HGDIOBJ previous = SelectObject(icons, viewBitmaps[VIEW_BITMAP_STATUS_ICONS].handle);
    // Null when the strip is not loaded; the icons are then left out.
    if (previous) {
        DrawConnectionIcon(frame->dc, icons, connectionX, connectionY, viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx);
        DrawLoggerIcon(frame->dc, icons, loggerX, loggerY, viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx);
        SelectObject(icons, previous);
    }
    DeleteDC(icons);
}

void EndViewFrame(ViewFrame *frame, int layoutUnit) {
    DrawStrip(frame->dc, frame->paintArea, layoutUnit);
    const int width = frame->paintArea.right - frame->paintArea.left;
    const int height = frame->paintArea.bottom - frame->paintArea.top;
    BitBlt(frame->windowDc, 0, 0, width, height, frame->dc, 0, 0, SRCCOPY);
    // The bitmap must be out of the DC before DeleteObject can free it.
    SelectObject(frame->dc, frame->previousBitmap);
    DeleteObject(frame->bitmap);
    DeleteDC(frame->dc);
    *frame = ViewFrame{};
}
